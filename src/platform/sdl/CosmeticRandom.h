#pragma once
// The renderer's own random stream (PCG32) for pure presentation such as
// particle jitter: it never touches the engine's or the run's generators.

#include <cstdint>

namespace sh {

class CosmeticRandom {
 public:
  explicit CosmeticRandom(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

  void Seed(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }
  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  float Range(float min, float max) { return min + (max - min) * Unit(); }

 private:
  uint64_t state_ = 0;
};

}  // namespace sh
