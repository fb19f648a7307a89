#pragma once
// The engine's unseeded random source: every choice that need not repeat
// between players. The game seeds it from the clock; tests and the simulator
// seed it explicitly so that runs reproduce.

#include <cstdint>

namespace sh {

class EngineRandom {
 public:
  explicit EngineRandom(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed);
  uint64_t SeedValue() const { return seed_; }

  // Integer in [min, max); returns min when max <= min.
  int Range(int min, int max);
  // Float in [min, max].
  float Range(float min, float max);
  // Float in [0, 1).
  float value();

 private:
  uint64_t Next();
  uint64_t seed_ = 0;
  uint64_t s_[4] = {};
};

}  // namespace sh
