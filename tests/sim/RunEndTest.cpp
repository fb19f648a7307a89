// Where a run ends: the window's game flow and the simulator, fed the same actions, stop after
// the same action with the same result.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "board/GameController.h"
#include "platform/engine/Log.h"
#include "player/InteractionController.h"
#include "player/UIController.h"
#include "sim/Bot.h"
#include "sim/Replay.h"
#include "sim/RunRecorder.h"
#include "world/GameScene.h"
#include "world/HeadlessGame.h"
#include "world/OdyseeMenuController.h"
#include "world/ResultMenuController.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

struct RunEnd {
  int after = -1;  // the action after which the run ended; -1: it goes on
  bool win = false;
  int depth = 0;  // as shown
  int chain = 0;
  int day = 0;  // odyssee: the day the next board plays
};

Replay RecordedReplay(const char* name) {
  std::ifstream in(std::string(SH_TESTS_DIR) + "/replays/" + name);
  std::stringstream text;
  text << in.rdbuf();
  Replay r;
  std::string error;
  EXPECT_TRUE(ParseReplay(text.str(), r, error)) << name << ": " << error;
  return r;
}

ResultMenuController* ResultShown(GameController& gc) {
  std::vector<ResultMenuController*> menus;
  gc.gameAnchor->GetComponentsInChildren(menus);
  return menus.empty() ? nullptr : menus.front();
}

// The window: a board scene opened in the replay's mode with the recorder that reseeds the
// engine random, the action buttons pressed and the cells tapped as a player does.
RunEnd InTheWindow(const Replay& replay) {
  RunEnd end;
  HeadlessGame window;
  Engine& engine = window.engine();
  engine.random.Seed(12345);  // whatever the menus drew
  engine.prefs.SetString("gameMode", replay.options.mode);
  if (replay.options.mode == "daily")
    engine.prefs.SetString("fixedDailyTime", replay.options.date + " 09:00:00");
  if (replay.options.mode == "odysee") engine.prefs.SetInt("odyseeLevel", replay.options.day);
  const fs::path dir =
      fs::temp_directory_path() / ("shieldhook-runend-" + std::to_string(getpid()));
  RunRecorder recorder(dir, [seed = replay.options.engineSeed] { return seed; });
  recorder.Attach();
  window.scene() = BuildGameScene(engine);
  GameController& gc = window.gc();
  gc.StartBoard();
  const int startDay = engine.prefs.GetInt("odyseeLevel", 0);
  auto heroTurn = [&] { return window.IsHeroTurn(); };
  auto ended = [&] {
    if (ResultShown(gc)) return true;
    return gc.IsMode("odysee") && gc.gameEnd;
  };
  for (size_t i = 0; i < replay.actions.size(); ++i) {
    auto ready = [&] { return heroTurn() || ended(); };
    EXPECT_TRUE(engine.RunUntil(ready, 60 * 120)) << "action " << i;
    if (ended()) break;
    const ReplayStep& step = replay.actions[i];
    UIController& ui = *gc.uiController;
    switch (step.action) {
      case SimAction::leap:
        ui.ToggleLeap();
        break;
      case SimAction::bash:
        ui.ToggleShield();
        break;
      case SimAction::throwShield:
        ui.ToggleThrow();
        break;
      case SimAction::dash:
        ui.ToggleDash();
        break;
      case SimAction::hook:
        ui.ToggleHook();
        break;
    }
    EXPECT_TRUE(gc.interactionController->OnTap(gc.grid[step.x][step.y]->node())) << "action " << i;
    // The end screen (or the odyssee's next board) comes once the end has played out.
    auto settled = [&] { return heroTurn() || ended() || (gc.player && gc.player->isDead); };
    EXPECT_TRUE(engine.RunUntil(settled, 60 * 120)) << "action " << i;
    if (gc.player && gc.player->isDead) {
      auto shown = [&] { return ResultShown(gc) != nullptr; };
      engine.RunUntil(shown, 60 * 10);
    }
    if (ended()) {
      end.after = static_cast<int>(i);
      break;
    }
  }
  if (ResultMenuController* menu = ResultShown(gc)) {
    end.win = menu->won;
    end.depth = menu->depth;
    end.chain = menu->maxKillChain;
  } else {
    end.win = gc.runWon;
    end.depth = gc.IsMode("expert") ? gc.depth - 6 : gc.depth;
    end.chain = gc.maxChainedKill;
  }
  end.day = engine.prefs.GetInt("odyseeLevel", 0) - startDay;
  fs::remove_all(dir);
  return end;
}

RunEnd InTheSimulator(const Replay& replay) {
  RunEnd end;
  SimSession s;
  std::string error;
  EXPECT_TRUE(s.New(replay.options, error)) << error;
  const int startDay = s.game().engine().prefs.GetInt("odyseeLevel", 0);
  for (size_t i = 0; i < replay.actions.size() && !s.RunOver(); ++i) {
    const ReplayStep& step = replay.actions[i];
    EXPECT_TRUE(s.Act(step.action, step.x, step.y, false, error)) << "action " << i << error;
    if (s.RunOver()) end.after = static_cast<int>(i);
  }
  const ReplayOutcome o = Outcome(s);
  end.win = o.win;
  end.depth = o.shownDepth;
  end.chain = o.chain;
  end.day = s.game().engine().prefs.GetInt("odyseeLevel", 0) - startDay;
  return end;
}

// A bot run of `mode` on `seed`, cut at `turns` actions; in the odyssee, its first day only.
Replay BotRun(const std::string& mode, uint64_t seed, int turns) {
  BotOptions o;
  o.mode = mode;
  o.seed = seed;
  o.maxTurns = turns;
  o.maxDays = 1;
  BotReport report;
  std::string error;
  EXPECT_TRUE(RunBot(o, report, error)) << error;
  return report.lastRun;
}

// The first action offered (in the action order) at each turn, until the run ends.
Replay FirstOffered(NewBoardOptions options, int turns) {
  Replay r;
  r.options = options;
  SimSession s;
  std::string error;
  EXPECT_TRUE(s.New(options, error)) << error;
  for (int t = 0; t < turns && !s.RunOver(); ++t) {
    bool acted = false;
    for (size_t a = 0; a < SimSession::kActionNames.size() && !acted; ++a) {
      const auto action = static_cast<SimAction>(a);
      const auto cells = s.Legal(action);
      if (cells.empty()) continue;
      const auto [x, y] = cells[static_cast<size_t>(t) % cells.size()];
      acted = s.Act(action, x, y, false, error);
      if (acted) r.actions.push_back({action, x, y});
    }
    if (!acted) break;
  }
  return r;
}

TEST(RunEnd, TheWindowAndTheSimulatorEndTheRunAfterTheSameAction) {
  Log::SetLevel(LogLevel::Off);
  struct Case {
    const char* name;
    Replay replay;
    int after;  // -1: the run goes on after the last action
    bool win;
    int depth;
    int day;  // odyssee days gained
  };
  const Replay win = RecordedReplay("bot-normal-10-depths.json");
  const Replay nine = RecordedReplay("bot-normal-9-depths.json");
  const Replay expertWin = BotRun("expert", 6, 400);
  const Case cases[] = {
      {"the tenth depth cleared", win, static_cast<int>(win.actions.size()) - 1, true, 10, 0},
      // The last action clears depth 9: the run goes on to depth 10.
      {"nine depths cleared", nine, -1, false, 10, 0},
      {"expert, shown as depths 1 to 10", expertWin, static_cast<int>(expertWin.actions.size()) - 1,
       true, 10, 0},
      {"a daily run that falls",
       FirstOffered({.mode = "daily", .engineSeed = 20260307, .date = "2026-3-7"}, 400), -2, false,
       0, 0},
      {"an odyssee day", BotRun("odysee", 1, 60), -2, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunEnd window = InTheWindow(c.replay);
    const RunEnd sim = InTheSimulator(c.replay);
    EXPECT_EQ(sim.after, window.after);
    EXPECT_EQ(sim.win, window.win);
    EXPECT_EQ(sim.depth, window.depth);
    EXPECT_EQ(sim.chain, window.chain);
    EXPECT_EQ(sim.day, window.day);
    if (c.after != -2) {
      EXPECT_EQ(sim.after, c.after);
      EXPECT_EQ(sim.win, c.win);
      EXPECT_EQ(sim.depth, c.depth);
    } else {
      EXPECT_GE(sim.after, 0) << "the case should end";
    }
  }
}

}  // namespace
}  // namespace sh
