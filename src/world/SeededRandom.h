#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/SubtractiveRandom.h"

namespace sh {

// Saved form of a SeededRandom: enough to rebuild it by replaying draws.
struct RandomState {
  int Seed = 0;
  int Count = 0;
};

// Counting wrapper around the subtractive generator. Its state is only the
// seed and the number of calls, so a restore replays Count plain Next() steps;
// that reproduces the sequence only while every counted call took one step.
class SeededRandom {
 public:
  // Seeds from the system tick count.
  SeededRandom();
  explicit SeededRandom(int seed);

  int Count() const { return _count; }
  int Seed() const { return _seed; }

  int Next();
  int Next(int maxValue);
  int Next(int minValue, int maxValue);
  void NextBytes(std::span<uint8_t> buffer);
  double NextDouble();

  // {"Seed":S,"Count":C}
  std::string SaveState() const;
  // Throws std::invalid_argument on malformed input and leaves *this as it was.
  void LoadState(std::string_view json);

 private:
  void Counted();

  int _count = 0;
  int _seed = 0;
  SubtractiveRandom _random;
};

namespace ExtensionMethods {

// Fisher-Yates from the end: Next(n), Next(n - 1), ..., Next(2).
template <typename T>
void ShuffleWithSeed(std::vector<T>& list, SeededRandom& random) {
  if (list.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::invalid_argument("Cannot shuffle a list longer than INT_MAX items");
  }
  for (int n = static_cast<int>(list.size()); n > 1; --n) {
    const int k = random.Next(n);
    // iter_swap also copes with std::vector<bool>'s proxy references.
    std::iter_swap(list.begin() + k, list.begin() + (n - 1));
  }
}

}  // namespace ExtensionMethods

namespace ListExtensions {

template <typename T>
const T& GetRandomWithSeed(const std::vector<T>& list, SeededRandom& random) {
  if (list.empty()) {
    throw std::invalid_argument("Cannot select a random item from an empty list");
  }
  if (list.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::invalid_argument("Cannot select from a list longer than INT_MAX items");
  }
  return list[static_cast<std::size_t>(random.Next(0, static_cast<int>(list.size())))];
}

}  // namespace ListExtensions

}  // namespace sh
