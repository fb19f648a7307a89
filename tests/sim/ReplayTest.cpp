/*
 * Plays short runs, writes them as JSON and plays them again, to hold recorded runs to one rule:
 * the same options and the same steps lead to the same board. ThreeLeaps makes the run that many
 * of the tests start from, and PlayToText folds parsing, playing and the final board into one
 * comparable string. The resume tests read saved boards through LastSave, which sees one shared
 * store, so a save must be read before another session plays the same mode. The later tests replay
 * a bot's run and a run stored on disk, and compare the scores of a standing and a fallen hero.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/GameController.h"
#include "sim/Bot.h"
#include "sim/Replay.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

// A short real run: the first leap the board offers, three times.
Replay ThreeLeaps(uint64_t seed) {
  // Just the seed is set; the mode and the other options keep their defaults. The run can end up
  // shorter than three steps, so tests that need all three assert the size.
  Replay r;
  r.options.engineSeed = seed;
  SimSession s;
  std::string error;
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function has
  // to return a Replay.
  EXPECT_TRUE(s.New(r.options, error)) << error;
  for (int i = 0; i < 3 && !s.RunOver(); ++i) {
    auto cells = s.Legal(SimAction::leap);
    if (cells.empty()) break;
    EXPECT_TRUE(s.Act(SimAction::leap, cells.front().first, cells.front().second, false, error));
    // Taken from the list made before the move, so the step holds the cell that was played and not
    // one offered afterwards.
    r.actions.push_back({SimAction::leap, cells.front().first, cells.front().second});
  }
  return r;
}

// A failure comes back as text with a "parse: " or "play: " prefix, so callers must look for those
// before they trust a comparison.
std::string PlayToText(const std::string& replayText) {
  Replay r;
  std::string error;
  if (!ParseReplay(replayText, r, error)) return "parse: " + error;
  SimSession s;
  if (!PlayReplay(r, s, error)) return "play: " + error;
  return OutcomeText(Outcome(s)) + s.Json();
}

TEST(Replay, TheSameReplayTwiceGivesByteIdenticalOutput) {
  const std::string text = ReplayToJson(ThreeLeaps(7));
  const std::string first = PlayToText(text);
  // Two plays that fail in the same way would also compare equal, so failures are ruled out first.
  ASSERT_EQ(first.find("parse:"), std::string::npos) << first;
  ASSERT_EQ(first.find("play:"), std::string::npos) << first;
  EXPECT_EQ(PlayToText(text), first);
}

TEST(Replay, WritingAndReadingKeepsEveryField) {
  Replay r = ThreeLeaps(4);
  // These options no longer fit the leaps recorded above, which does no harm: the replay is
  // written and read here but not played.
  r.options.mode = "odysee";
  r.options.day = 3;
  r.start = "{\"gameData\":{}}";
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. A seed read through
  // a double would come back as 9007199254740992.
  r.actions.push_back({.resume = true, .engineSeed = 9007199254740993u});
  Replay back;
  std::string error;
  ASSERT_TRUE(ParseReplay(ReplayToJson(r), back, error)) << error;
  EXPECT_EQ(back.options.mode, "odysee");
  EXPECT_EQ(back.options.day, 3);
  EXPECT_EQ(back.options.engineSeed, 4u);
  ASSERT_TRUE(back.start.has_value());
  EXPECT_EQ(*back.start, *r.start);
  ASSERT_EQ(back.actions.size(), r.actions.size());
  for (size_t i = 0; i < r.actions.size(); ++i) {
    EXPECT_EQ(back.actions[i].action, r.actions[i].action);
    EXPECT_EQ(back.actions[i].x, r.actions[i].x);
    EXPECT_EQ(back.actions[i].y, r.actions[i].y);
    EXPECT_EQ(back.actions[i].resume, r.actions[i].resume);
    EXPECT_EQ(back.actions[i].engineSeed, r.actions[i].engineSeed);
  }
}

TEST(Replay, MalformedReplaysAreRefusedWithTheReason) {
  // The valid fields without their braces, so that a case built on them has a single thing wrong.
  const std::string ok = R"("version":1,"mode":"normal","engineSeed":3)";
  struct Case {
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"{nope", "not valid JSON"},
      {"[1,2]", "must be an object"},
      {R"({"mode":"normal","engineSeed":3,"actions":[]})", "\"version\""},
      {R"({"version":9,"mode":"normal","engineSeed":3,"actions":[]})", "\"version\""},
      {R"({"version":1,"mode":"chess","engineSeed":3,"actions":[]})", "unknown mode"},
      {R"({"version":1,"mode":"normal","engineSeed":-1,"actions":[]})", "\"engineSeed\""},
      {R"({"version":1,"mode":"normal","engineSeed":18446744073709551615,"actions":[]})",
       "\"engineSeed\""},
      {"{" + ok + "}", "\"actions\" is missing"},
      {"{" + ok + R"(,"actions":{}})", "must be an array"},
      {"{" + ok + R"(,"actions":[{"action":"fly","x":1,"y":1}]})", "unknown action 'fly'"},
      {"{" + ok + R"(,"actions":[{"action":"leap","x":1}]})", "\"y\""},
      {"{" + ok + R"(,"actions":[{"action":"leap","x":1,"y":99}]})", "out of range"},
      {"{" + ok + R"(,"actions":[{"action":"leap","x":1.5,"y":1}]})", "\"x\""},
      {"{" + ok + R"(,"start":7,"actions":[]})", "\"start\""},
      {"{" + ok + R"(,"actions":[{"action":"resume"}]})", "action 0: \"engineSeed\""},
      {"{" + ok + R"(,"actions":[{"action":"resume","engineSeed":-4}]})", "out of range"},
  };
  for (const Case& c : cases) {
    Replay r;
    std::string error;
    EXPECT_FALSE(ParseReplay(c.text, r, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
  }
}

// The board the game saved last for `mode` on this thread.
std::string LastSave(const std::string& mode) {
  return PersistentDataManager::Instance().GetSaveGame(mode).value_or("");
}

// A resume step goes on from the board the run's own steps left saved, as the game restores it
// on its next start; where nothing is saved, or the run is over, it stops the play.
TEST(Replay, AResumeGoesOnFromTheBoardTheRunSavedLast) {
  Replay r = ThreeLeaps(7);
  // A run cut short would still resume, but from an earlier board than this test means to check.
  ASSERT_EQ(r.actions.size(), 3u);
  std::string error;
  SimSession played;
  {
    KeepEveryTurn keep;
    ASSERT_TRUE(PlayReplay(r, played, error)) << error;
  }
  SimSession restored;
  // Loaded before anything else plays a normal run and saves over the board. The seed 99 matches
  // the resume step below, so both boards go on from the same seed.
  ASSERT_TRUE(restored.Load(LastSave("normal"), "normal", 99, error)) << error;
  const std::string expected = restored.Json();
  r.actions.push_back({.resume = true, .engineSeed = 99});
  SimSession resumed;
  // No KeepEveryTurn is held here, so PlayReplay itself must see to it that the resume step finds
  // the last board.
  ASSERT_TRUE(PlayReplay(r, resumed, error)) << error;
  // Compared inside EXPECT_TRUE so that a failure prints the message and not two whole boards.
  EXPECT_TRUE(resumed.Json() == expected) << "the resumed board differs from the restored one";

  struct Case {
    const char* name;
    Replay replay;
    const char* reason;
  };
  Replay daily = ThreeLeaps(7);
  daily.options.mode = "daily";
  daily.options.date = "2024-03-07";
  // With the leaps gone the resume is action 0, and no step has saved a daily board before it.
  daily.actions.clear();
  daily.actions.push_back({.resume = true, .engineSeed = 99});
  Replay afterEnd;
  afterEnd.options.mode = "expert";
  afterEnd.options.engineSeed = 11;
  {
    SimSession s;
    ASSERT_TRUE(s.New(afterEnd.options, error)) << error;
    // The limit of 500 turns keeps a run that does not end from looping forever; the RunOver check
    // after the loop then fails the test.
    for (int turn = 0; turn < 500 && !s.RunOver(); ++turn) {
      const auto cells = s.Legal(SimAction::leap);
      ASSERT_FALSE(cells.empty());
      ASSERT_TRUE(s.Act(SimAction::leap, cells.back().first, cells.back().second, false, error));
      afterEnd.actions.push_back({SimAction::leap, cells.back().first, cells.back().second});
    }
    ASSERT_TRUE(s.RunOver());
  }
  afterEnd.actions.push_back({.resume = true, .engineSeed = 99});
  const std::vector<Case> refused{
      {"a daily, never saved", daily, "action 0: no board is saved to resume"},
      {"after the end of the run", afterEnd, "comes after the end of the run"},
  };
  for (const Case& c : refused) {
    SimSession s;
    EXPECT_FALSE(PlayReplay(c.replay, s, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

// Where a resumed board leaves a run: after the most steps that end on it as the last save, and
// nowhere for a board no step of the run saved.
TEST(Replay, TheStepsBeforeASavedBoardAreFound) {
  const Replay r = ThreeLeaps(4);
  ASSERT_EQ(r.actions.size(), 3u);
  std::vector<std::string> saves;
  {
    KeepEveryTurn keep;
    SimSession s;
    std::string error;
    ASSERT_TRUE(OpenReplay(r, s, error)) << error;
    // The opening board counts as a save too, so saves[i] is the board left after i steps: four
    // boards for three steps.
    saves.push_back(LastSave("normal"));
    for (size_t i = 0; i < r.actions.size(); ++i) {
      ASSERT_TRUE(PlayStep(r, i, s, error)) << error;
      saves.push_back(LastSave("normal"));
    }
  }
  for (size_t i = 0; i < saves.size(); ++i) {
    // StepsBeforeSaved picks the most steps that end on a board, so a board saved twice would give
    // the later index and break the check below.
    EXPECT_EQ(std::count(saves.begin(), saves.end(), saves[i]), 1)
        << "each turn a board of its own";
    EXPECT_EQ(StepsBeforeSaved(r, saves[i]), i);
  }
  EXPECT_EQ(StepsBeforeSaved(ThreeLeaps(6), saves[2]), std::nullopt) << "another run";
  EXPECT_EQ(StepsBeforeSaved(r, "{}"), std::nullopt);
}

TEST(Replay, AnActionTheBoardDoesNotOfferStopsThePlayWithItsIndex) {
  Replay r = ThreeLeaps(7);
  ASSERT_FALSE(r.actions.empty());
  // The hero's own cell is never a leap target.
  SimSession probe;
  std::string error;
  // A new board from the same options puts the hero on the cell where the replay will start.
  ASSERT_TRUE(probe.New(r.options, error));
  const ReplayStep ownCell{SimAction::leap, probe.game().gc().player->x,
                           probe.game().gc().player->y};
  // Placed before valid steps, so the error has to name index 0 and the steps behind it must not
  // hide the failure.
  r.actions.insert(r.actions.begin(), ownCell);
  SimSession s;
  EXPECT_FALSE(PlayReplay(r, s, error));
  EXPECT_NE(error.find("action 0"), std::string::npos) << error;
}

TEST(Replay, ABotRunReplaysToTheSameOutcome) {
  BotOptions o;
  o.seed = 3;
  o.maxTurns = 6;
  BotReport report;
  std::string error;
  ASSERT_TRUE(RunBot(o, report, error)) << error;
  // With a single run, the deepest depth and the mean chain are that run's own figures and can be
  // held against one Outcome.
  EXPECT_EQ(report.runs, 1);
  EXPECT_GT(report.turns, 0);
  SimSession s;
  ASSERT_TRUE(PlayReplay(report.lastRun, s, error)) << error;
  EXPECT_EQ(static_cast<long long>(report.lastRun.actions.size()), report.turns);
  EXPECT_EQ(Outcome(s).shownDepth, report.deepestDepth);
  EXPECT_DOUBLE_EQ(static_cast<double>(Outcome(s).chain), report.meanChain);
}

TEST(Replay, ARecordedRunCarriesOnPastClearedBoards) {
  // A cleared board also raises the board's end flag; the run must go on to the next depth.
  std::ifstream in(std::string(SH_TESTS_DIR) + "/replays/bot-seed3.json");
  std::stringstream text;
  text << in.rdbuf();
  Replay r;
  std::string error;
  // A file that could not be opened leaves the text empty, and the test stops here.
  ASSERT_TRUE(ParseReplay(text.str(), r, error)) << error;
  SimSession s;
  ASSERT_TRUE(PlayReplay(r, s, error)) << error;
  const ReplayOutcome out = Outcome(s);
  EXPECT_FALSE(out.over);
  EXPECT_EQ(out.shownDepth, 4);
  EXPECT_EQ(out.chain, 3);
  // The play has come to rest at a point where the run could take its next action.
  EXPECT_TRUE(s.game().IsHeroTurn());
}

TEST(Bot, AFallenHeroScoresBelowAnyStandingOne) {
  SimSession standing;
  std::string error;
  NewBoardOptions o;
  o.engineSeed = 1;
  ASSERT_TRUE(standing.New(o, error)) << error;
  const long long alive = ScoreBoard(standing, 1);
  SimSession fallen;
  ASSERT_TRUE(fallen.New(o, error)) << error;
  // On this board a bash west carries the hero into lava.
  ASSERT_TRUE(fallen.Act(SimAction::bash, 0, 3, false, error)) << error;
  // Without a hero who has really fallen, the score comparison below would prove nothing.
  ASSERT_TRUE(fallen.RunOver());
  EXPECT_LT(ScoreBoard(fallen, 1), alive);
  ReplayOutcome out = Outcome(fallen);
  EXPECT_FALSE(out.win);
  EXPECT_EQ(out.combinedScore, 11000);
}

}  // namespace
}  // namespace sh
