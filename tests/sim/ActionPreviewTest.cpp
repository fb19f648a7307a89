// The preview of an action is what the action then does on the live board, cell for cell: every
// unit's path and end, deaths and their causes, blasts, hearts, the shield's cell and the meter.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "board/GameController.h"
#include "board/RunObserver.h"
#include "platform/engine/Engine.h"
#include "sim/ActionPreviewer.h"
#include "sim/Bot.h"
#include "sim/Replay.h"

namespace sh {
namespace {

using A = GameController::ActiveAction;

A ButtonOf(SimAction action) {
  switch (action) {
    case SimAction::leap:
      return A::leap;
    case SimAction::bash:
      return A::shield;
    case SimAction::throwShield:
      return A::throwShield;
    case SimAction::dash:
      return A::dash;
    case SimAction::hook:
      return A::hook;
  }
  return A::idle;
}

std::string Describe(const ActionPreview& p) {
  std::ostringstream out;
  out << "target " << p.target.x << "," << p.target.y << " hearts -" << p.heartsLost << " chain "
      << p.chainBefore << "/" << p.chainedKillsBefore << "->" << p.chainAfter << "/"
      << p.chainedKillsAfter;
  if (p.shieldLanding) out << " shield@" << p.shieldLanding->x << "," << p.shieldLanding->y;
  for (const PreviewCell& b : p.blasts) out << " blast@" << b.x << "," << b.y;
  for (const PreviewedUnit& u : p.units) {
    out << "\n  unit " << u.unitId << " kind " << static_cast<int>(u.type) << ":";
    for (const PreviewCell& c : u.path) out << " " << c.x << "," << c.y;
    if (u.dies) out << " dies (" << u.deathType << ")";
  }
  return out.str();
}

// Plays the action on `live` up to the end of the hero's action and reads it as a preview is read.
ActionPreview PlayAndRead(SimSession& live, SimAction action, int x, int y) {
  GameInUse use(live.game());
  const PreviewStart start = PreviewStartOf(live.game().gc());
  std::string error;
  EXPECT_TRUE(live.Act(action, x, y, true, error)) << error;
  return ReadActionPreview(live.game().gc(), start, ButtonOf(action), x, y);
}

std::optional<ActionPreview> PreviewOn(ActionPreviewer& previewer, SimSession& live, A button,
                                       int x, int y) {
  GameInUse use(live.game());
  std::string error;
  std::optional<ActionPreview> p =
      previewer.Preview(live.game().gc(), live.game().engine(), button, x, y, error);
  EXPECT_TRUE(p) << error;
  return p;
}

// Every legal action of `board`, previewed there and played on a live board of its own that
// `openLive` brings to the same position; `compared` counts them.
void ExpectEveryLegalActionAsPreviewed(
    SimSession& board, const std::function<bool(SimSession&, std::string&)>& openLive,
    int& compared) {
  ActionPreviewer previewer;
  for (size_t a = 0; a < SimSession::kActionNames.size(); ++a) {
    const auto action = static_cast<SimAction>(a);
    std::vector<std::pair<int, int>> cells;
    {
      GameInUse use(board.game());
      cells = board.Legal(action);
    }
    for (auto [x, y] : cells) {
      std::optional<ActionPreview> preview = PreviewOn(previewer, board, ButtonOf(action), x, y);
      ASSERT_TRUE(preview);
      SimSession live;
      std::string error;
      ASSERT_TRUE(openLive(live, error)) << error;
      const ActionPreview played = PlayAndRead(live, action, x, y);
      ASSERT_EQ(*preview, played) << SimSession::kActionNames[a] << " at " << x << "," << y
                                  << "\npreview " << Describe(*preview) << "\nplayed "
                                  << Describe(played);
      ++compared;
    }
  }
}

Replay ReadReplay(const std::string& name) {
  std::ifstream in(std::string(SH_TESTS_DIR) + "/replays/" + name);
  std::stringstream text;
  text << in.rdbuf();
  Replay replay;
  std::string error;
  EXPECT_TRUE(ParseReplay(text.str(), replay, error)) << name << ": " << error;
  return replay;
}

// Every action a recorded run took, previewed first and then played on the live board. The run
// is then taken on to the next hero turn, and it must still end as the recording does.
TEST(ActionPreview, EveryRecordedActionPlaysAsPreviewed) {
  for (const char* name :
       {"bot-normal-10-depths.json", "bot-normal-9-depths.json", "bot-seed3.json"}) {
    SCOPED_TRACE(name);
    const Replay replay = ReadReplay(name);
    SimSession reference;
    std::string error;
    ASSERT_TRUE(PlayReplay(replay, reference, error)) << error;
    const ReplayOutcome expected = Outcome(reference);

    SimSession live;
    ASSERT_TRUE(live.New(replay.options, error)) << error;
    GameInUse use(live.game());
    ActionPreviewer previewer;
    int compared = 0;
    int withDeaths = 0;
    int withPushes = 0;
    for (const ReplayStep& step : replay.actions) {
      if (step.retry) {
        ASSERT_TRUE(live.Retry(error)) << error;
        continue;
      }
      std::optional<ActionPreview> preview =
          PreviewOn(previewer, live, ButtonOf(step.action), step.x, step.y);
      ASSERT_TRUE(preview);
      const ActionPreview played = PlayAndRead(live, step.action, step.x, step.y);
      ASSERT_EQ(*preview, played) << "step " << compared << "\npreview " << Describe(*preview)
                                  << "\nplayed " << Describe(played);
      ++compared;
      for (const PreviewedUnit& u : played.units) {
        withDeaths += u.dies;
        withPushes += u.unitId != live.game().gc().player->ID && u.path.size() > 1;
      }
      // On to the next hero turn, or to the end of the run the last action began.
      auto next = [&live] { return live.RunOver() || live.game().IsHeroTurn(); };
      ASSERT_TRUE(live.game().engine().RunUntil(next, 6000)) << "after step " << compared;
    }
    EXPECT_GT(compared, 20);
    // The runs kill and push: the comparison saw more than the hero's own steps.
    EXPECT_GT(withDeaths, 5);
    EXPECT_GT(withPushes, 5);
    const ReplayOutcome outcome = Outcome(live);
    EXPECT_EQ(outcome.over, expected.over);
    EXPECT_EQ(outcome.win, expected.win);
    EXPECT_EQ(outcome.combinedScore, expected.combinedScore);
  }
}

// Every legal action of fresh boards of each mode the hero plays, against a fresh live board for
// each: nothing the preview does may leak into the board it previews.
TEST(ActionPreview, EveryLegalActionOfFreshBoardsPlaysAsPreviewed) {
  struct Case {
    NewBoardOptions options;
  };
  const Case cases[] = {
      {{.mode = "normal", .engineSeed = 5}},
      {{.mode = "normal", .engineSeed = 8, .depth = 9}},
      {{.mode = "expert", .engineSeed = 3, .depth = 16}},
      {{.mode = "odysee", .engineSeed = 2, .day = 1}},
      {{.mode = "odysee", .engineSeed = 4, .day = 12}},
      {{.mode = "daily", .engineSeed = 6, .date = "2027-01-04"}},
      {{.mode = "daily", .engineSeed = 9, .date = "2026-12-24", .depth = 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.mode + " depth " + std::to_string(c.options.depth) + " day " +
                 std::to_string(c.options.day) + " " + c.options.date);
    std::string error;
    SimSession board;
    ASSERT_TRUE(board.New(c.options, error)) << error;
    int compared = 0;
    ExpectEveryLegalActionAsPreviewed(
        board, [&c](SimSession& live, std::string& why) { return live.New(c.options, why); },
        compared);
    EXPECT_GT(compared, 3);
  }
}

// Along a recorded run, every few turns: every legal action, each against a live board that has
// played the run up to there.
TEST(ActionPreview, EveryLegalActionAlongARunPlaysAsPreviewed) {
  const Replay replay = ReadReplay("bot-seed3.json");
  constexpr size_t kEvery = 30;
  std::string error;
  for (size_t at = kEvery; at < replay.actions.size(); at += kEvery) {
    SCOPED_TRACE("after step " + std::to_string(at));
    Replay prefix = replay;
    prefix.actions.resize(at);
    if (prefix.actions.back().retry) continue;
    SimSession board;
    ASSERT_TRUE(PlayReplay(prefix, board, error)) << error;
    if (board.RunOver()) break;
    int compared = 0;
    ExpectEveryLegalActionAsPreviewed(
        board,
        [&prefix](SimSession& live, std::string& why) { return PlayReplay(prefix, live, why); },
        compared);
  }
}

// A daily run as the bot plays it, every few turns: every legal action, each against a live board
// that has played the same day up to there, with the day's generator where the run left it.
TEST(ActionPreview, EveryLegalActionAlongADailyRunPlaysAsPreviewed) {
  Replay run;
  run.options = {.mode = "daily", .engineSeed = 11, .date = "2027-01-03"};
  SimSession board;
  std::string error;
  ASSERT_TRUE(board.New(run.options, error)) << error;
  BotPlayer bot;
  bot.NewRun();
  constexpr size_t kEvery = 12;
  int compared = 0;
  int depthsSeen = 1;
  for (int turn = 1; turn <= 60 && !board.RunOver(); ++turn) {
    if (turn % kEvery == 0) {
      SCOPED_TRACE("turn " + std::to_string(turn) + " depth " +
                   std::to_string(board.game().gc().depth));
      ExpectEveryLegalActionAsPreviewed(
          board, [&run](SimSession& live, std::string& why) { return PlayReplay(run, live, why); },
          compared);
    }
    ReplayStep step;
    long long lookAheads = 0;
    const int depth = board.game().gc().depth;
    {
      GameInUse use(board.game());
      ASSERT_TRUE(bot.Choose(board, "daily", run.options.engineSeed, 1, step, lookAheads));
      ASSERT_TRUE(board.Act(step.action, step.x, step.y, false, error)) << error;
    }
    run.actions.push_back(step);
    depthsSeen += board.game().gc().depth != depth;
  }
  EXPECT_GT(compared, 20);
  EXPECT_GT(depthsSeen, 1) << "the run reached a board the day's generator built mid-run";
}

// Counts what the run's observer hears.
struct Listener : RunObserver {
  int heard = 0;
  void OnRunStart(GameController&, const std::string*) override { ++heard; }
  void OnHeroAction(GameController&, GameController::ActiveAction, int, int) override { ++heard; }
  void OnRetry(GameController&) override { ++heard; }
  void OnRunEnd(GameController&, bool) override { ++heard; }
};

// A preview is played on a copy that tells nobody: the window's recorder would otherwise record
// every previewed action as played, and a previewed last kill would end the live run's record.
TEST(ActionPreview, TheObserverHearsNothingOfAPreview) {
  SimSession board;
  std::string error;
  ASSERT_TRUE(board.New({.mode = "normal", .engineSeed = 5}, error)) << error;
  Listener listener;
  RunObserver* before = GameController::runObserver;
  GameController::runObserver = &listener;
  ActionPreviewer previewer;
  int previewed = 0;
  for (size_t a = 0; a < SimSession::kActionNames.size(); ++a)
    for (auto [x, y] : board.Legal(static_cast<SimAction>(a)))
      previewed += PreviewOn(previewer, board, ButtonOf(static_cast<SimAction>(a)), x, y) ? 1 : 0;
  EXPECT_GT(previewed, 3);
  EXPECT_EQ(listener.heard, 0);
  // The live board's own action is heard as ever.
  const auto [x, y] = board.Legal(SimAction::leap).front();
  ASSERT_TRUE(board.Act(SimAction::leap, x, y, false, error)) << error;
  EXPECT_EQ(listener.heard, 1);
  GameController::runObserver = before;
}

// The daily has one attempt and its day lives in the preferences: a preview plays on a copy of
// its own, so the live run's preferences and its seeded generator stay as they were.
TEST(ActionPreview, ADailyPreviewLeavesTheLiveDayAsItWas) {
  SimSession board;
  std::string error;
  ASSERT_TRUE(board.New({.mode = "daily", .engineSeed = 6, .date = "2027-01-04"}, error)) << error;
  GameController& gc = board.game().gc();
  Preferences& prefs = board.game().engine().prefs;
  prefs.SetBool("dailyDone", true);
  const uint64_t prefsBefore = prefs.Version();
  const std::optional<SubtractiveRandom> dayBefore = gc.seededRand;
  ASSERT_TRUE(dayBefore);
  ActionPreviewer previewer;
  int previewed = 0;
  for (size_t a = 0; a < SimSession::kActionNames.size(); ++a)
    for (auto [x, y] : board.Legal(static_cast<SimAction>(a)))
      previewed += PreviewOn(previewer, board, ButtonOf(static_cast<SimAction>(a)), x, y) ? 1 : 0;
  EXPECT_GT(previewed, 3);
  EXPECT_EQ(prefs.Version(), prefsBefore) << "nothing was stored in the live preferences";
  EXPECT_EQ(prefs.GetString("gameMode", ""), "daily");
  EXPECT_EQ(gc.seededRand, dayBefore);
  EXPECT_TRUE(gc.isPlayerTurn && !gc.gameEnd);
}

TEST(ActionPreview, RefusesWhatTheHeroCannotDoNow) {
  SimSession board;
  std::string error;
  ASSERT_TRUE(board.New({.mode = "normal", .engineSeed = 5}, error)) << error;
  ActionPreviewer previewer;
  GameController& gc = board.game().gc();
  EXPECT_FALSE(previewer.Preview(gc, board.game().engine(), A::idle, 0, 0, error));
  const std::vector<std::pair<int, int>> offered = board.Legal(SimAction::bash);
  int x = 0;
  while (std::find(offered.begin(), offered.end(), std::pair{x, 0}) != offered.end()) ++x;
  EXPECT_FALSE(previewer.Preview(gc, board.game().engine(), A::shield, x, 0, error));
  EXPECT_NE(error.find("does not offer"), std::string::npos) << error;
}

}  // namespace
}  // namespace sh
