/*
 * Pins down the engine's seeded random numbers: equal seeds replay equal draws, and ranges keep to
 * their bounds. The tests build generators from fixed seeds, so a failure repeats exactly.
 * Sequences are compared through a helper that collects integer draws, while the range tests draw
 * thousands of values and check both the limits and how well the range is filled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineRandom.h"

namespace sh {
namespace {

class EngineRandomTest : public ::testing::Test {
 protected:
  Engine engine;
};

// Advances r by count draws, so a second call continues the sequence; replaying it takes a reseed
// or a new generator.
std::vector<int> Draws(EngineRandom& r, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(r.Range(0, 1000000));
  return out;
}

TEST_F(EngineRandomTest, SameSeedGivesTheSameSequence) {
  EngineRandom a(42);
  EngineRandom b(42);
  EngineRandom c(43);
  const std::vector<int> first = Draws(a, 200);
  EXPECT_EQ(first, Draws(b, 200));
  EXPECT_NE(first, Draws(c, 200));
  // Reseeding starts the sequence over.
  a.Seed(42);
  EXPECT_EQ(a.SeedValue(), 42u);
  EXPECT_EQ(Draws(a, 200), first);
}

TEST_F(EngineRandomTest, EngineSeedComesFromItsConfig) {
  EngineConfig config;
  config.randomSeed = 7;
  Engine seeded(std::move(config));
  EngineRandom reference(7);
  EXPECT_EQ(seeded.random.SeedValue(), 7u);
  EXPECT_EQ(Draws(seeded.random, 50), Draws(reference, 50));
}

TEST_F(EngineRandomTest, IntRangeCoversMinToJustBelowMax) {
  struct Case {
    int min, max;
  };
  // The maximum is left out: 10..11 can only give 10, and -3..3 has six values. With at most ten
  // values, 5000 draws make missing one practically impossible.
  for (const Case& c : {Case{0, 2}, Case{0, 6}, Case{-3, 3}, Case{10, 11}, Case{-100, -90}}) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    EngineRandom r(1234);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min));
  }
}

TEST_F(EngineRandomTest, IntRangeSurvivesTheWidestSpan) {
  EngineRandom r(5);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The span is 4294967295, too wide for an int, so a plain max - min would overflow.
    int v = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST_F(EngineRandomTest, EmptyOrReversedIntRangeGivesMin) {
  EngineRandom r(9);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(r.Range(5, 5), 5);
    ASSERT_EQ(r.Range(7, 3), 7);
  }
}

TEST_F(EngineRandomTest, ValueStaysInZeroToOneAndFillsIt) {
  EngineRandom r(77);
  int low = 0;
  int high = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    if (v < 0.1f) ++low;
    if (v >= 0.9f) ++high;
  }
  // About 2000 each; far outside that means a skewed mapping.
  EXPECT_GT(low, 1500);
  EXPECT_GT(high, 1500);
}

TEST_F(EngineRandomTest, FloatRangeStaysWithinBothEnds) {
  EngineRandom r(3);
  float lowest = 10.0f;
  float highest = -10.0f;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Range(-2.0f, 3.0f);
    ASSERT_GE(v, -2.0f);
    // Unlike the integer range, the upper end itself is allowed here.
    ASSERT_LE(v, 3.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  // The last 0.01 is 1/500 of the span, so about 40 of the 20000 draws should land there at each
  // end.
  EXPECT_LT(lowest, -1.99f);
  EXPECT_GT(highest, 2.99f);
  EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

}  // namespace
}  // namespace sh
