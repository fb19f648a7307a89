#include "platform/engine/EngineRandom.h"

namespace sh {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void EngineRandom::Seed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  for (auto& s : s_) s = SplitMix(x);
}

// xoshiro256**: fast, and the same sequence on every machine and compiler.
uint64_t EngineRandom::Next() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int EngineRandom::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Multiply-shift keeps the mapping identical everywhere (no library distributions).
  uint64_t r = Next() >> 32;
  return static_cast<int>(min + static_cast<int64_t>((r * span) >> 32));
}

float EngineRandom::value() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }

float EngineRandom::Range(float min, float max) {
  // Inclusive of max, like the engine's float range.
  float u = static_cast<float>(Next() >> 40) * (1.0f / 16777215.0f);
  return min + (max - min) * u;
}

}  // namespace sh
