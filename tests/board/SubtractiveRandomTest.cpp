/*
 * Pins SubtractiveRandom to exact numbers, first against fixed reference values and then against a
 * twin generator with the same seed. Equal seeds give equal sequences, so one side makes the call
 * under test while the twin takes plain steps, from which the expected result is worked out.
 * Comparing the two afterwards also shows how many steps the call took. That count matters as much
 * as the value, because one extra step shifts every later draw.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "board/SubtractiveRandom.h"

namespace sh {
namespace {

// A draw from the generator, so one table can mix the overloads.
struct Draw {
  // Raw calls Next() and ignores min and max; Range passes them to Next(min, max).
  enum Kind { Raw, Range } kind;
  int32_t min = 0;
  int32_t max = 0;
  int32_t expected = 0;
};

// The draws of a case run in order on one generator, so a wrong value late in the list can also
// come from an earlier draw that took the wrong number of steps.
struct ReferenceCase {
  int32_t seed;
  std::vector<Draw> draws;
};

// Values from an independent implementation of the same generator.
const ReferenceCase kReferenceCases[] = {
    {18122026,
     {{Draw::Range, 0, 101, 86},
      {Draw::Range, 0, 101, 64},
      {Draw::Range, 0, 101, 30},
      {Draw::Range, 0, 101, 90},
      {Draw::Range, 0, 101, 52},
      {Draw::Range, 0, 101, 33},
      {Draw::Raw, 0, 0, 62704202},
      {Draw::Range, 1, 5, 1}}},
    {1,
     {{Draw::Range, 0, 101, 25},
      {Draw::Range, 0, 101, 11},
      {Draw::Range, 0, 101, 47},
      {Draw::Range, 0, 101, 77},
      {Draw::Range, 0, 101, 66},
      {Draw::Range, 0, 101, 43}}},
};

TEST(SubtractiveRandomTest, MatchesReferenceSequences) {
  for (const auto& c : kReferenceCases) {
    SubtractiveRandom random(c.seed);
    for (std::size_t i = 0; i < c.draws.size(); ++i) {
      const Draw& d = c.draws[i];
      const int32_t got = d.kind == Draw::Raw ? random.Next() : random.Next(d.min, d.max);
      EXPECT_EQ(got, d.expected) << "seed " << c.seed << ", draw " << i;
    }
  }
}

// Builds a fresh generator on each call, so two results can be compared by seed alone. The count
// must not be negative, as it becomes the vector's size.
std::vector<int32_t> RawSequence(int32_t seed, int count) {
  SubtractiveRandom random(seed);
  std::vector<int32_t> values(static_cast<std::size_t>(count));
  for (int32_t& value : values) {
    value = random.Next();
  }
  return values;
}

TEST(SubtractiveRandomTest, SeedZeroAndOneDiffer) {
  EXPECT_NE(RawSequence(0, 10), RawSequence(1, 10));
}

TEST(SubtractiveRandomTest, NegativeSeedUsesItsAbsoluteValue) {
  EXPECT_EQ(RawSequence(-18122026, 200), RawSequence(18122026, 200));
}

// INT_MIN has no positive counterpart in 32 bits, so the absolute value rule cannot hold for it
// and INT_MAX stands in. The last check makes sure that neighbouring seeds at the top do not also
// fall together.
TEST(SubtractiveRandomTest, MinimumSeedEqualsMaximumSeed) {
  // Covers the wrap-around paths of seeding, where the seed constant minus
  // the seed is far below zero.
  EXPECT_EQ(RawSequence(INT_MIN, 200), RawSequence(INT_MAX, 200));
  EXPECT_NE(RawSequence(INT_MAX, 10), RawSequence(INT_MAX - 1, 10));
}

TEST(SubtractiveRandomTest, RawValuesStayBelowModulusOverLongRuns) {
  // Long enough to wrap the 55-entry ring many times, across seeds whose
  // seeding wraps and seeds whose seeding does not.
  for (const int32_t seed : {0, 1, 161803398, 161803399, INT_MAX, INT_MIN}) {
    SubtractiveRandom random(seed);
    for (int i = 0; i < 20000; ++i) {
      const int32_t v = random.Next();
      ASSERT_GE(v, 0) << "seed " << seed << ", step " << i;
      // The bound is INT_MAX - 1. A raw value equal to the modulus INT_MAX would break the rule
      // that NextDouble stays below 1.
      ASSERT_LE(v, 2147483646) << "seed " << seed << ", step " << i;
    }
  }
}

// Each case: a call on one generator, and how many raw steps a twin must take
// to be back in step with it.
struct StepCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  int32_t (*call)(SubtractiveRandom&);
  int steps;
};

// The width of the range decides the cost. From 0 to INT_MAX the width still fits an int32_t and
// takes one step; from -1 it is 2147483648, one too many, and takes two. Ranges with a single
// possible answer still use up a step.
const StepCase kStepCases[] = {
    {"Next()", [](SubtractiveRandom& r) { return r.Next(); }, 1},
    {"Next(0)", [](SubtractiveRandom& r) { return r.Next(0); }, 1},
    {"Next(0, 1)", [](SubtractiveRandom& r) { return r.Next(0, 1); }, 1},
    {"Next(7, 7)", [](SubtractiveRandom& r) { return r.Next(7, 7); }, 1},
    {"Next(0, INT_MAX)", [](SubtractiveRandom& r) { return r.Next(0, INT_MAX); }, 1},
    {"Next(-1, INT_MAX)", [](SubtractiveRandom& r) { return r.Next(-1, INT_MAX); }, 2},
    {"Next(INT_MIN, 0)", [](SubtractiveRandom& r) { return r.Next(INT_MIN, 0); }, 2},
    {"Next(INT_MIN, INT_MAX)", [](SubtractiveRandom& r) { return r.Next(INT_MIN, INT_MAX); }, 2},
    {"NextDouble()", [](SubtractiveRandom& r) { return static_cast<int32_t>(r.NextDouble()); }, 1},
};

TEST(SubtractiveRandomTest, EachOperationConsumesItsSteps) {
  for (const auto& c : kStepCases) {
    SubtractiveRandom random(18122026);
    SubtractiveRandom twin(18122026);
    c.call(random);
    for (int i = 0; i < c.steps; ++i) {
      twin.Next();
    }
    // The states are compared before the next draw, since that draw moves both generators.
    EXPECT_EQ(random, twin) << c.name;
    EXPECT_EQ(random.Next(), twin.Next()) << c.name;
  }
}

TEST(SubtractiveRandomTest, DegenerateRangesReturnTheirLowerBound) {
  SubtractiveRandom random(42);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(random.Next(0, 1), 0);
    ASSERT_EQ(random.Next(-5, -5), -5);
    ASSERT_EQ(random.Next(0), 0);
    ASSERT_EQ(random.Next(1), 0);
  }
}

TEST(SubtractiveRandomTest, ScaledResultsTruncateTheSample) {
  SubtractiveRandom random(777);
  SubtractiveRandom twin(777);
  for (int i = 0; i < 500; ++i) {
    const double sample = twin.NextDouble();
    ASSERT_GE(sample, 0.0);
    ASSERT_LT(sample, 1.0);
    // The limits run from 1 to 1 + 499 * 7919 = 3951582, so the product stays far from overflow
    // while small and large ranges are both covered.
    const int32_t max = 1 + i * 7919;
    ASSERT_EQ(random.Next(max), static_cast<int32_t>(sample * max)) << i;
  }
  for (int i = 0; i < 500; ++i) {
    // A sample of 0.123 gives 12.3, cut to 12, then -38. Truncating after the shift would turn
    // -37.7 into -37, since the cast rounds toward zero.
    const double sample = twin.NextDouble();
    // A negative lower bound: truncation is of the product, before the shift.
    ASSERT_EQ(random.Next(-50, 50), static_cast<int32_t>(sample * 100) - 50) << i;
  }
}

TEST(SubtractiveRandomTest, SampleIsStepTimesReciprocalOfModulus) {
  // Dividing by the modulus instead differs in the last bit for about one
  // sample in 250; enough draws to catch that.
  SubtractiveRandom random(5);
  SubtractiveRandom twin(5);
  for (int i = 0; i < 5000; ++i) {
    // The doubles are compared exactly on purpose, as a tolerance would hide the last-bit
    // difference.
    ASSERT_EQ(random.NextDouble(), twin.Next() * 4.656612875245797e-10) << i;
  }
}

TEST(SubtractiveRandomTest, WideRangeUsesSecondStepParityAsSign) {
  SubtractiveRandom random(18122026);
  SubtractiveRandom twin(18122026);
  bool sawNegated = false;
  bool sawKept = false;
  for (int i = 0; i < 200; ++i) {
    int64_t a = twin.Next();
    const int32_t b = twin.Next();
    // An even second step negates the first, so the sign comes from b and the size from a.
    if (b % 2 == 0) {
      a = -a;
      sawNegated = true;
    } else {
      sawKept = true;
    }
    // The signed value lies between -2147483646 and 2147483646. Adding 2147483646 moves it to 0
    // through 4294967292, and the divisor is one more than that, so the sample stays below 1.
    const double sample = (static_cast<double>(a) + 2147483646.0) / 4294967293.0;
    // The width is 4294967295, which needs 64 bits; the first operand is widened so that the
    // subtraction does not overflow.
    const int64_t range = int64_t{INT_MAX} - INT_MIN;
    const auto expected = static_cast<int32_t>(static_cast<int64_t>(sample * range) + INT_MIN);
    ASSERT_EQ(random.Next(INT_MIN, INT_MAX), expected) << i;
  }
  // Both signs must turn up in the 200 draws, or one branch would pass untested.
  EXPECT_TRUE(sawNegated);
  EXPECT_TRUE(sawKept);
}

TEST(SubtractiveRandomTest, ResultsStayWithinBounds) {
  // Covers one-step and two-step widths, including a width of 3 at the very bottom of the type,
  // where adding the lower bound must not wrap.
  const std::array<std::array<int32_t, 2>, 6> ranges = {{
      {0, 2},
      {0, 101},
      {-10, 10},
      {INT_MIN, INT_MIN + 3},
      {INT_MIN, INT_MAX},
      {-1, INT_MAX},
  }};
  SubtractiveRandom random(99);
  for (const auto& [min, max] : ranges) {
    for (int i = 0; i < 5000; ++i) {
      const int32_t v = random.Next(min, max);
      ASSERT_GE(v, min) << min << ".." << max;
      ASSERT_LT(v, max) << min << ".." << max;
    }
  }
}

TEST(SubtractiveRandomTest, NextBytesTakesLowBitsOfOneStepPerByte) {
  SubtractiveRandom random(31);
  SubtractiveRandom twin(31);
  std::array<uint8_t, 37> buffer{};
  random.NextBytes(buffer);
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    EXPECT_EQ(buffer[i], static_cast<uint8_t>(twin.Next() & 0xFF)) << i;
  }
  // Equal states after 37 bytes and 37 twin steps show that no step is taken beyond the buffer's
  // length.
  EXPECT_EQ(random, twin);

  random.NextBytes(std::span<uint8_t>{});
  EXPECT_EQ(random, twin) << "an empty buffer takes no step";
}

TEST(SubtractiveRandomTest, InvalidArgumentsThrowAndTakeNoStep) {
  SubtractiveRandom random(3);
  // A snapshot for the final comparison: the arguments have to be rejected before the state moves,
  // so a caller that catches the exception keeps its sequence. Equal bounds are valid; only a
  // minimum above the maximum throws.
  const SubtractiveRandom before = random;
  EXPECT_THROW(random.Next(-1), std::invalid_argument);
  EXPECT_THROW(random.Next(INT_MIN), std::invalid_argument);
  EXPECT_THROW(random.Next(1, 0), std::invalid_argument);
  EXPECT_THROW(random.Next(INT_MAX, INT_MIN), std::invalid_argument);
  EXPECT_EQ(random, before);
}

TEST(SubtractiveRandomTest, CopiesContinueIndependently) {
  SubtractiveRandom original(2024);
  // Seventy steps go once around the 55-entry ring and 15 into the next pass, so the copy has to
  // carry the position as well as the values.
  for (int i = 0; i < 70; ++i) {
    original.Next();
  }
  SubtractiveRandom copy = original;
  // Braced initializers are evaluated left to right, so the three draws are stored in the order
  // they were made.
  const std::vector<int32_t> fromCopy = {copy.Next(), copy.Next(), copy.Next()};
  EXPECT_NE(copy, original) << "advancing the copy must not touch the original";
  const std::vector<int32_t> fromOriginal = {original.Next(), original.Next(), original.Next()};
  EXPECT_EQ(fromCopy, fromOriginal);

  // Starts from another seed, so the match below can only come from the assignment replacing its
  // whole state.
  SubtractiveRandom assigned(1);
  assigned = original;
  EXPECT_EQ(assigned.Next(), original.Next());
}

}  // namespace
}  // namespace sh
