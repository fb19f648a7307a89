/*
 * Wraps a subtractive generator so that its position can be saved as two numbers, the seed and the
 * count of calls. The draw methods pass through to the generator and count themselves with
 * Counted. SaveState writes both numbers as JSON, and LoadState seeds a new generator and throws
 * away that many draws to get back to the same place.
 */
#include "world/SeededRandom.h"

#include <chrono>
#include <nlohmann/json.hpp>

namespace sh {

namespace {

int TickCountSeed() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  // Like a platform tick counter: milliseconds, wrapped to 32 bits.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

// Reads one required member as an int; a missing member, a fraction such as 1.0 or a value out of
// range throws std::invalid_argument.
int ReadIntMember(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) {
    throw std::invalid_argument(std::string("RandomState JSON lacks the member \"") + name + "\"");
  }
  if (!it->is_number_integer()) {
    throw std::invalid_argument(std::string("RandomState member \"") + name +
                                "\" is not an integer");
  }
  // The parser stores non-negative integers as unsigned. They are compared as uint64_t because a
  // huge one would turn negative as int64_t: 18446744073709551615 would read as -1 and pass the
  // range check.
  if (it->is_number_unsigned()) {
    const auto value = it->get<uint64_t>();
    if (value > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
      throw std::invalid_argument(std::string("RandomState member \"") + name +
                                  "\" does not fit a 32-bit integer");
    }
    return static_cast<int>(value);
  }
  const auto value = it->get<int64_t>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    throw std::invalid_argument(std::string("RandomState member \"") + name +
                                "\" does not fit a 32-bit integer");
  }
  return static_cast<int>(value);
}

}  // namespace

SeededRandom::SeededRandom() : SeededRandom(TickCountSeed()) {}

SeededRandom::SeededRandom(int seed) : _count(0), _seed(seed), _random(seed) {}

void SeededRandom::Counted() {
  // Wraps instead of overflowing; only reachable after 2^31 draws.
  _count = static_cast<int32_t>(static_cast<uint32_t>(_count) + 1u);
}

int SeededRandom::Next() {
  Counted();
  return _random.Next();
}

// Counts after the draw, unlike the plain Next, so a draw that throws leaves the count as it was.
int SeededRandom::Next(int maxValue) {
  const int value = _random.Next(maxValue);
  Counted();
  return value;
}

int SeededRandom::Next(int minValue, int maxValue) {
  const int value = _random.Next(minValue, maxValue);
  Counted();
  return value;
}

void SeededRandom::NextBytes(std::span<uint8_t> buffer) {
  Counted();
  _random.NextBytes(buffer);
}

double SeededRandom::NextDouble() {
  Counted();
  return _random.NextDouble();
}

std::string SeededRandom::SaveState() const {
  // ordered_json keeps "Seed" before "Count"; the plain json type sorts keys.
  nlohmann::ordered_json state;
  state["Seed"] = _seed;
  state["Count"] = _count;
  return state.dump();
}

void SeededRandom::LoadState(std::string_view json) {
  // With exceptions turned off, bad text gives a discarded value, which is then reported as the
  // same exception type as the other failures.
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded()) {
    throw std::invalid_argument("RandomState is not valid JSON");
  }
  if (!parsed.is_object()) {
    throw std::invalid_argument("RandomState JSON is not an object");
  }
  RandomState state;
  state.Seed = ReadIntMember(parsed, "Seed");
  state.Count = ReadIntMember(parsed, "Count");
  if (state.Count < 0) {
    throw std::invalid_argument("RandomState Count must not be negative, got " +
                                std::to_string(state.Count));
  }

  // Build aside and swap in, so a failure above leaves *this untouched.
  SubtractiveRandom random(state.Seed);
  // With Count 3, three draws are discarded and the next caller gets the fourth. The time a load
  // takes grows with Count.
  for (int i = 0; i < state.Count; ++i) {
    random.Next();
  }
  _seed = state.Seed;
  _count = state.Count;
  _random = random;
}

}  // namespace sh
