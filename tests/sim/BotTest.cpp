#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/GameController.h"
#include "sim/Bot.h"
#include "sim/Replay.h"

namespace sh {
namespace {

TEST(Bot, BadOptionsAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    BotOptions options;
    const char* reason;
  };
  const Case cases[] = {
      {"lesson", {.mode = "tutorial"}, "modes"},      {"daily, no date", {.mode = "daily"}, "date"},
      {"day 0", {.mode = "odysee", .day = 0}, "day"}, {"no runs", {.runs = 0}, "at least one run"},
      {"no turns", {.maxTurns = 0}, "one turn"},      {"no plies", {.plies = 0}, "plies 1 or 2"},
      {"three plies", {.plies = 3}, "plies 1 or 2"},
  };
  for (const Case& c : cases) {
    BotReport report;
    std::string error;
    EXPECT_FALSE(RunBot(c.options, report, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << " -> " << error;
  }
}

// The same seed gives the same run, and the run replays to what the bot saw, looking one or
// two turns ahead, and on a daily board, which the look-ahead opens as a normal one.
TEST(Bot, ARunIsTheSameEachTimeAndReplaysToItsOutcome) {
  const BotOptions cases[] = {
      {.seed = 7, .maxTurns = 12, .plies = 1},
      {.seed = 7, .maxTurns = 12, .plies = 2},
      {.mode = "daily", .date = "2024-03-07", .seed = 3, .maxTurns = 30, .plies = 1},
  };
  for (const BotOptions& o : cases) {
    SCOPED_TRACE(o.mode + " plies " + std::to_string(o.plies));
    BotReport first;
    BotReport second;
    std::string error;
    ASSERT_TRUE(RunBot(o, first, error)) << error;
    ASSERT_TRUE(RunBot(o, second, error)) << error;
    EXPECT_EQ(ReplayToJson(first.lastRun), ReplayToJson(second.lastRun));
    EXPECT_EQ(first.lastRun.options.mode, o.mode);
    EXPECT_EQ(first.lastRun.options.date, o.date);
    EXPECT_GT(first.lookAheads, first.turns) << "every turn tries every action";
    SimSession s;
    ASSERT_TRUE(PlayReplay(first.lastRun, s, error)) << error;
    EXPECT_EQ(Outcome(s).shownDepth, first.deepestDepth);
    EXPECT_DOUBLE_EQ(static_cast<double>(Outcome(s).chain), first.meanChain);
  }
}

// The window plays the next day after a day cleared with its goal, and the same day again
// otherwise: the bot's odyssee goes on the same way, each attempt a replay of its own.
TEST(Bot, AnOdysseeGoesOnFromDayToDay) {
  BotOptions o;
  o.mode = "odysee";
  o.seed = 1;
  o.maxTurns = 60;
  BotReport report;
  std::string error;
  ASSERT_TRUE(RunBot(o, report, error)) << error;
  EXPECT_EQ(report.turns, o.maxTurns) << "no day ended the run";
  EXPECT_GE(report.wins, 1);
  EXPECT_EQ(report.furthestDay, 1 + report.wins);
  const Replay& last = report.lastRun;
  EXPECT_EQ(last.options.mode, "odysee");
  EXPECT_GE(last.options.day, report.furthestDay - 1);
  EXPECT_NE(last.options.engineSeed, o.seed) << "a later attempt has a seed of its own";
  EXPECT_LT(last.actions.size(), static_cast<size_t>(o.maxTurns));
  SimSession s;
  ASSERT_TRUE(PlayReplay(last, s, error)) << error;
  EXPECT_EQ(s.game().gc().odyseeData->day, last.options.day);
}

TEST(Bot, KillsItsWayDownInsteadOfDodging) {
  // On this seed a bot scoring only hearts and kills dodged on the first depth for 300 turns.
  BotOptions o;
  o.seed = 5;
  o.maxTurns = 50;
  BotReport report;
  std::string error;
  ASSERT_TRUE(RunBot(o, report, error)) << error;
  EXPECT_GE(report.deepestDepth, 3);
  EXPECT_GE(report.meanChain, 2.0);
}

TEST(Bot, TheRecordedWinReplaysToAWinOnTheLastDepth) {
  std::ifstream in(std::string(SH_TESTS_DIR) + "/replays/bot-normal-10-depths.json");
  std::stringstream text;
  // A file that did not open leaves the text empty, so the parse below is the first check to
  // notice.
  text << in.rdbuf();
  Replay r;
  std::string error;
  ASSERT_TRUE(ParseReplay(text.str(), r, error)) << error;
  SimSession s;
  ASSERT_TRUE(PlayReplay(r, s, error)) << error;
  const ReplayOutcome out = Outcome(s);
  EXPECT_TRUE(out.over);
  EXPECT_TRUE(out.win);
  EXPECT_EQ(out.shownDepth, 10);
  EXPECT_EQ(out.chain, 20);
  EXPECT_EQ(out.combinedScore, 210020);
}

}  // namespace
}  // namespace sh
