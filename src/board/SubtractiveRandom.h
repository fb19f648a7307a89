#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace sh {

// Knuth's subtractive generator (ran3 layout, lag start 21). Boards of a
// daily or odyssee run are rebuilt from it, so every bit of its output is
// part of the game's contract. All arithmetic wraps like 32-bit signed ints.
class SubtractiveRandom {
 public:
  explicit SubtractiveRandom(int32_t seed);

  // Raw step value, 0 to 2147483646.
  int32_t Next();
  // 0 <= result < maxValue (0 when maxValue is 0); maxValue < 0 throws.
  int32_t Next(int32_t maxValue);
  // minValue <= result < maxValue (minValue when equal); inverted bounds throw.
  int32_t Next(int32_t minValue, int32_t maxValue);
  // 0 <= result < 1.
  double NextDouble();
  // One step per byte, each byte the low 8 bits of its step.
  void NextBytes(std::span<uint8_t> buffer);

  bool operator==(const SubtractiveRandom&) const = default;

 private:
  int32_t Step();
  double Sample();
  double SampleForLargeRange();

  std::array<int32_t, 56> seedArray_{};
  int inext_ = 0;
  int inextp_ = 21;
};

}  // namespace sh
