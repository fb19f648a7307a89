/*
 * Runs the bot with small fixed options and holds what it reports against what a replay of its
 * last run shows. The bot's report carries that run as a replay, so a test can play it in a new
 * session and compare depth and chain without trusting the bot's own numbers. A win stored on disk
 * goes through the same parse and play path and is held to its exact outcome.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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
      {"daily", {.mode = "daily"}, "modes"},         {"no runs", {.runs = 0}, "at least one run"},
      {"no turns", {.maxTurns = 0}, "one turn"},     {"no plies", {.plies = 0}, "plies 1 or 2"},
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
// two turns ahead.
TEST(Bot, ARunIsTheSameEachTimeAndReplaysToItsOutcome) {
  for (int plies : {1, 2}) {
    SCOPED_TRACE("plies " + std::to_string(plies));
    BotOptions o;
    o.seed = 7;
    o.maxTurns = 12;
    o.plies = plies;
    BotReport first;
    BotReport second;
    std::string error;
    ASSERT_TRUE(RunBot(o, first, error)) << error;
    ASSERT_TRUE(RunBot(o, second, error)) << error;
    EXPECT_EQ(ReplayToJson(first.lastRun), ReplayToJson(second.lastRun));
    // Strictly more, so at least one turn must have tried more than one action.
    EXPECT_GT(first.lookAheads, first.turns) << "every turn tries every action";
    SimSession s;
    ASSERT_TRUE(PlayReplay(first.lastRun, s, error)) << error;
    EXPECT_EQ(Outcome(s).shownDepth, first.deepestDepth);
    // A mean can be held against one replay only because these options leave the bot at a single
    // run.
    EXPECT_DOUBLE_EQ(static_cast<double>(Outcome(s).chain), first.meanChain);
  }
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
