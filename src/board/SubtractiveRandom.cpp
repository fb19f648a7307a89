#include "board/SubtractiveRandom.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace sh {

namespace {

constexpr int32_t kModulus = std::numeric_limits<int32_t>::max();
constexpr int32_t kSeedConstant = 161803398;
// Multiplying by the reciprocal (not dividing) keeps the last bit of every
// sample identical to the reference generator.
constexpr double kSampleFactor = 1.0 / 2147483647.0;

// Two's complement wrap without signed-overflow UB.
constexpr int32_t Wrap(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

constexpr int32_t WrapSub(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) - b); }

constexpr int32_t WrapAdd(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) + b); }

}  // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
  // |INT_MIN| does not exist; the generator maps it to INT_MAX.
  const int32_t subtraction =
      seed == std::numeric_limits<int32_t>::min() ? kModulus : (seed < 0 ? -seed : seed);
  int32_t mj = WrapSub(kSeedConstant, subtraction);
  seedArray_[55] = mj;
  int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    const int ii = (21 * i) % 55;
    seedArray_[ii] = mk;
    mk = WrapSub(mj, mk);
    if (mk < 0) {
      mk = WrapAdd(mk, kModulus);
    }
    mj = seedArray_[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      seedArray_[i] = WrapSub(seedArray_[i], seedArray_[1 + (i + 30) % 55]);
      if (seedArray_[i] < 0) {
        seedArray_[i] = WrapAdd(seedArray_[i], kModulus);
      }
    }
  }
  inext_ = 0;
  inextp_ = 21;
}

int32_t SubtractiveRandom::Step() {
  if (++inext_ >= 56) {
    inext_ = 1;
  }
  if (++inextp_ >= 56) {
    inextp_ = 1;
  }
  int32_t r = WrapSub(seedArray_[inext_], seedArray_[inextp_]);
  // Folds the top value so a sample stays below 1. Seeding leaves every entry
  // in [0, modulus) for all seeds, so this never fires; kept for parity.
  if (r == kModulus) {
    r = kModulus - 1;
  } else if (r < 0) {
    r = WrapAdd(r, kModulus);
  }
  seedArray_[inext_] = r;
  return r;
}

double SubtractiveRandom::Sample() { return Step() * kSampleFactor; }

double SubtractiveRandom::SampleForLargeRange() {
  int32_t a = Step();
  const bool negative = Step() % 2 == 0;
  if (negative) {
    a = Wrap(-static_cast<int64_t>(a));
  }
  return (static_cast<double>(a) + 2147483646.0) / 4294967293.0;
}

int32_t SubtractiveRandom::Next() { return Step(); }

int32_t SubtractiveRandom::Next(int32_t maxValue) {
  if (maxValue < 0) {
    throw std::invalid_argument("SubtractiveRandom::Next: maxValue must not be negative, got " +
                                std::to_string(maxValue));
  }
  // |sample| * maxValue stays within int64, so the truncating cast is defined.
  return Wrap(static_cast<int64_t>(Sample() * maxValue));
}

int32_t SubtractiveRandom::Next(int32_t minValue, int32_t maxValue) {
  if (minValue > maxValue) {
    throw std::invalid_argument("SubtractiveRandom::Next: minValue " + std::to_string(minValue) +
                                " is greater than maxValue " + std::to_string(maxValue));
  }
  const int64_t range = static_cast<int64_t>(maxValue) - minValue;
  if (range <= kModulus) {
    return Wrap(static_cast<int64_t>(Sample() * static_cast<double>(range)) + minValue);
  }
  return Wrap(static_cast<int64_t>(SampleForLargeRange() * static_cast<double>(range)) + minValue);
}

double SubtractiveRandom::NextDouble() { return Sample(); }

void SubtractiveRandom::NextBytes(std::span<uint8_t> buffer) {
  for (uint8_t& byte : buffer) {
    byte = static_cast<uint8_t>(static_cast<uint32_t>(Step()) & 0xFFu);
  }
}

}  // namespace sh
