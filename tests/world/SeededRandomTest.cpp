/*
 * Pins down SeededRandom, which draws from a SubtractiveRandom and counts the calls, and the
 * seeded shuffle and pick helpers that draw through it. A bare generator with the same seed
 * usually runs alongside, so expected values are computed rather than written down. The saved
 * state holds just the seed and the count; loading reseeds and takes that many plain steps. Both
 * sides must therefore draw in the same order, as a draw too many shifts the values after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "world/SeededRandom.h"

namespace sh {
namespace {

// Each comparison also checks the ones before it: had an earlier call taken a different number of
// steps on one side, the two generators would now be out of step.
TEST(SeededRandomTest, ForwardsToTheGeneratorOfItsSeed) {
  SeededRandom wrapper(18122026);
  SubtractiveRandom bare(18122026);
  EXPECT_EQ(wrapper.Seed(), 18122026);
  EXPECT_EQ(wrapper.Next(0, 101), bare.Next(0, 101));
  EXPECT_EQ(wrapper.Next(), bare.Next());
  EXPECT_EQ(wrapper.Next(1000), bare.Next(1000));
  EXPECT_EQ(wrapper.NextDouble(), bare.NextDouble());
  std::array<uint8_t, 5> fromWrapper{};
  std::array<uint8_t, 5> fromBare{};
  wrapper.NextBytes(fromWrapper);
  bare.NextBytes(fromBare);
  EXPECT_EQ(fromWrapper, fromBare);
  EXPECT_EQ(wrapper.Next(INT_MIN, INT_MAX), bare.Next(INT_MIN, INT_MAX));
}

// Six calls give a count of 6, although the byte fill and the full-range draw alone take 18 steps
// of the generator.
TEST(SeededRandomTest, CountsOnePerCallWhateverTheStepsTaken) {
  SeededRandom random(7);
  EXPECT_EQ(random.Count(), 0);
  random.Next();
  random.Next(10);
  random.Next(0, 1);
  random.NextDouble();
  std::array<uint8_t, 16> bytes{};
  random.NextBytes(bytes);        // 16 steps
  random.Next(INT_MIN, INT_MAX);  // 2 steps
  EXPECT_EQ(random.Count(), 6);
}

TEST(SeededRandomTest, FailedCallsAreNotCounted) {
  SeededRandom random(7);
  EXPECT_THROW(random.Next(-3), std::invalid_argument);
  EXPECT_THROW(random.Next(5, 4), std::invalid_argument);
  EXPECT_EQ(random.Count(), 0);
  // The next value equals the first of a fresh generator, so the refused calls took no step
  // either.
  EXPECT_EQ(random.Next(), SubtractiveRandom(7).Next());
}

TEST(SeededRandomTest, SaveStateWritesSeedThenCountCompactly) {
  SeededRandom random(18122026);
  EXPECT_EQ(random.SaveState(), R"({"Seed":18122026,"Count":0})");
  random.Next(0, 9);
  random.Next(0, 9);
  random.Next(0, 9);
  EXPECT_EQ(random.SaveState(), R"({"Seed":18122026,"Count":3})");
  // INT_MIN has no positive counterpart in int, which makes it the seed most likely to be spoilt
  // by a change of sign.
  EXPECT_EQ(SeededRandom(INT_MIN).SaveState(), R"({"Seed":-2147483648,"Count":0})");
}

TEST(SeededRandomTest, LoadedWrapperContinuesWithTheSameFourthValue) {
  SeededRandom original(18122026);
  for (int i = 0; i < 3; ++i) {
    original.Next(0, 9);
  }
  const std::string saved = original.SaveState();

  // The target starts with another seed and one draw behind it, so the load has to replace both
  // the seed and the position.
  SeededRandom restored(1);
  restored.Next();
  restored.LoadState(saved);
  EXPECT_EQ(restored.Count(), 3);
  EXPECT_EQ(restored.Seed(), 18122026);
  EXPECT_EQ(restored.SaveState(), saved);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(restored.Next(0, 9), original.Next(0, 9)) << "draw " << i + 4;
  }
  EXPECT_EQ(restored.Count(), original.Count());
}

TEST(SeededRandomTest, LoadReplaysCountPlainSteps) {
  // The replay does not know what the saved draws were: a NextBytes of four
  // bytes counts once, so the restore lands three steps behind.
  SeededRandom random(5);
  std::array<uint8_t, 4> bytes{};
  random.NextBytes(bytes);
  SeededRandom restored(0);
  restored.LoadState(random.SaveState());

  // The count is 1, so the reference takes a single step to stand where the restored generator
  // stands.
  SubtractiveRandom oneStepIn(5);
  oneStepIn.Next();
  EXPECT_EQ(restored.Next(), oneStepIn.Next());
}

TEST(SeededRandomTest, LoadAcceptsMembersInAnyOrderAndIgnoresExtras) {
  SeededRandom random(0);
  random.LoadState(R"( { "Count" : 2, "Extra": "x", "Seed" : 9 } )");
  EXPECT_EQ(random.SaveState(), R"({"Seed":9,"Count":2})");
  SubtractiveRandom bare(9);
  bare.Next();
  bare.Next();
  EXPECT_EQ(random.Next(), bare.Next());
}

TEST(SeededRandomTest, MalformedStateThrowsAndLeavesTheWrapperUnchanged) {
  // Covers broken syntax, a wrong outer type, missing members and wrong member types. 2147483648
  // and -2147483649 lie one beyond either end of int.
  const char* const malformed[] = {
      "",
      "{",
      "not json",
      "null",
      "[18122026, 3]",
      R"({"Seed":1})",
      R"({"Count":1})",
      R"({"Seed":"1","Count":1})",
      R"({"Seed":1,"Count":1.5})",
      R"({"Seed":1,"Count":true})",
      R"({"Seed":2147483648,"Count":0})",
      R"({"Seed":-2147483649,"Count":0})",
      R"({"Seed":1,"Count":-1})",
      R"({"Seed":1,"Count":1} trailing)",
  };
  for (const char* text : malformed) {
    SeededRandom random(42);
    // One draw moves the wrapper off its starting point, so a load that reset seed, count or
    // position before failing would show below.
    random.Next();
    EXPECT_THROW(random.LoadState(text), std::invalid_argument) << text;
    EXPECT_EQ(random.SaveState(), R"({"Seed":42,"Count":1})") << text;
    SubtractiveRandom bare(42);
    bare.Next();
    EXPECT_EQ(random.Next(), bare.Next()) << text;
  }
}

// The test does not know the default seed; the round trip works because the saved state carries
// it.
TEST(SeededRandomTest, DefaultConstructedWrapperRoundTrips) {
  SeededRandom random;
  EXPECT_EQ(random.Count(), 0);
  random.Next();
  SeededRandom restored(0);
  restored.LoadState(random.SaveState());
  EXPECT_EQ(restored.Seed(), random.Seed());
  EXPECT_EQ(restored.Next(), random.Next());
}

TEST(SeededRandomTest, ShuffleOfFewerThanTwoItemsChangesNothingAndDrawsNothing) {
  SeededRandom random(3);
  std::vector<int> empty;
  ExtensionMethods::ShuffleWithSeed(empty, random);
  EXPECT_TRUE(empty.empty());
  std::vector<int> single{17};
  ExtensionMethods::ShuffleWithSeed(single, random);
  EXPECT_EQ(single, std::vector<int>{17});
  // A short list must not cost a draw, or it would shift the values that follow from the same
  // generator.
  EXPECT_EQ(random.Count(), 0);
}

TEST(SeededRandomTest, ShuffleSwapsFromTheEndWithNextOfTheRemainingCount) {
  std::vector<int> items(10);
  std::iota(items.begin(), items.end(), 0);

  SeededRandom twin(18122026);
  std::vector<int> expected = items;
  // Next(n) gives an index from 0 to n - 1, whose item is swapped with the last one not yet fixed:
  // index 9 first, index 1 last. Stopping at 2 makes nine draws for ten items.
  for (int n = 10; n >= 2; --n) {
    std::swap(expected[static_cast<std::size_t>(twin.Next(n))], expected[n - 1]);
  }

  SeededRandom random(18122026);
  ExtensionMethods::ShuffleWithSeed(items, random);
  EXPECT_EQ(items, expected);
  EXPECT_EQ(random.Count(), 9);
  EXPECT_TRUE(std::is_permutation(items.begin(), items.end(), expected.begin()));
}

TEST(SeededRandomTest, ShuffleIsDeterministicPerSeed) {
  std::vector<std::string> base{"a", "b", "c", "d", "e", "f", "g", "h"};
  auto shuffled = [&](int seed) {
    std::vector<std::string> list = base;
    SeededRandom random(seed);
    ExtensionMethods::ShuffleWithSeed(list, random);
    return list;
  };
  EXPECT_EQ(shuffled(11), shuffled(11));
  EXPECT_NE(shuffled(11), shuffled(12));
  auto sorted = shuffled(11);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, base);

  // std::vector<bool> hands out proxy objects instead of bool references, so the shuffle's swap
  // has to work with those as well.
  std::vector<bool> flags{true, false, false, true, true};
  SeededRandom random(4);
  ExtensionMethods::ShuffleWithSeed(flags, random);
  EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 3);
}

TEST(SeededRandomTest, GetRandomPicksTheItemAtNextOfZeroToCount) {
  const std::vector<char> items{'w', 'x', 'y', 'z'};
  SeededRandom random(18122026);
  SubtractiveRandom bare(18122026);
  // The upper bound is exclusive, so Next(0, 4) covers the four indices 0 to 3 at one draw per
  // pick.
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(ListExtensions::GetRandomWithSeed(items, random),
              items[static_cast<std::size_t>(bare.Next(0, 4))]);
  }
  EXPECT_EQ(random.Count(), 50);
}

TEST(SeededRandomTest, GetRandomFromEmptyListFails) {
  SeededRandom random(1);
  const std::vector<int> empty;
  // Caught by hand because the message is checked as well as the type.
  try {
    ListExtensions::GetRandomWithSeed(empty, random);
    FAIL() << "expected std::invalid_argument";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Cannot select a random item from an empty list");
  }
  EXPECT_EQ(random.Count(), 0);
}

}  // namespace
}  // namespace sh
