// Starts the real game in a window under a virtual X server, leaves the board idle a
// moment (it must cost almost no CPU), clicks the leap button and a leap cell like a
// player, waits for the next hero turn and replays the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/GameController.h"
#include "platform/sdl/Camera.h"
#include "player/UIController.h"
#include "sim/Replay.h"
#include "support/WindowDriver.h"
#include "world/HeadlessGame.h"

namespace sh {
namespace {

TEST(WindowSmoke, ClickingALeapCellPassesTheTurn) {
  test::WindowDriver window("sh-smoke");
  if (!window.Ready()) GTEST_SKIP() << window.WhyNot();

  // The same seeds give the same board headless: find where to click there, and what the
  // click leads to.
  Vec2 b;
  Vec2 c;
  std::string twinAfter;
  std::string error;
  {
    SimSession twin;
    ASSERT_TRUE(twin.New({.mode = "normal", .engineSeed = 7}, error)) << error;
    UIController& ui = *twin.game().scene().ui;
    ASSERT_NE(ui.leapButton, nullptr);
    Vec3 button = ui.leapButton->WorldPosition();
    auto cells = twin.Legal(SimAction::leap);
    ASSERT_FALSE(cells.empty()) << "the first turn offers leap cells";
    Vec3 cell = twin.game().gc().TileAt(cells[0].first, cells[0].second)->node()->WorldPosition();
    Camera camera;
    camera.Fit(720, 1280);
    b = camera.WorldToScreen(button.x, button.y);
    c = camera.WorldToScreen(cell.x, cell.y);
    ASSERT_TRUE(twin.Act(SimAction::leap, cells[0].first, cells[0].second, false, error)) << error;
    twinAfter = twin.Json();
  }

  const std::filesystem::path idle = window.Dir() / "idle.txt";
  window.Start("--size 720x1280 --engine-seed 7 --mode normal --log-turns")
      .WaitFor("hero turn 1", 3)
      // Left alone, the board settles to a still picture: CPU time over 3 s of rest.
      .Pause(3)
      .Line("t0=$(awk '{ print $14 + $15 }' /proc/$pid/stat)")
      .Pause(3)
      .Line("t1=$(awk '{ print $14 + $15 }' /proc/$pid/stat)")
      .Line("echo \"idle ticks $((t1 - t0)) per $(getconf CLK_TCK) in 3 s\" > '" + idle.string() +
            "'")
      .Click(b)
      .Pause(0.3)
      .Click(c)
      .Finish("hero turn 2");
  const int rc = window.Run();
  const std::string log = window.Log();
  EXPECT_EQ(rc, 0) << "no second hero turn; the game said:\n" << log;
  EXPECT_NE(log.find("hero turn 2"), std::string::npos);

  // An idle board rests on a still picture. Redrawing every frame costs more than a whole core;
  // the 5 % target itself is bench/idle-cpu's, since a loaded machine or the sanitizers add to
  // what three seconds of waiting measure.
  std::ifstream idleIn(idle);
  std::string word1;
  std::string word2;
  long ticks = -1;
  std::string per;
  long perSecond = 0;
  idleIn >> word1 >> word2 >> ticks >> per >> perSecond;
  ASSERT_GE(ticks, 0) << "no idle measurement";
  ASSERT_GT(perSecond, 0);
  const double share = static_cast<double>(ticks) / static_cast<double>(perSecond) / 3.0;
  EXPECT_LT(share, 0.25) << "the idle board used " << share * 100 << " % of a core";

  // The window kept the run as a replay, and it plays the same turn headless.
  std::vector<std::filesystem::path> replays;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(window.DataDir() / "replays", ec))
    replays.push_back(e.path());
  ASSERT_EQ(replays.size(), 1u);
  std::ifstream replayIn(replays[0]);
  std::stringstream replayText;
  replayText << replayIn.rdbuf();
  Replay replay;
  ASSERT_TRUE(ParseReplay(replayText.str(), replay, error)) << error;
  ASSERT_EQ(replay.actions.size(), 1u);
  SimSession replayed;
  ASSERT_TRUE(PlayReplay(replay, replayed, error)) << error;
  EXPECT_EQ(replayed.Json(), twinAfter);
}

}  // namespace
}  // namespace sh
