// Starts the real game in a window under a virtual X server, leaves the board idle a
// moment (it must cost almost no CPU), clicks the leap button and a leap cell like a
// player, waits for the next hero turn and replays the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/GameController.h"
#include "platform/sdl/Camera.h"
#include "player/UIController.h"
#include "sim/Replay.h"
#include "support/WindowSmoke.h"
#include "world/HeadlessGame.h"

namespace sh {
namespace {

using test::GameBinary;
using test::OnPath;

TEST(WindowSmoke, ClickingALeapCellPassesTheTurn) {
  if (!OnPath("xvfb-run") || !OnPath("xdotool"))
    GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps installs them)";
  std::filesystem::path game = GameBinary();
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "shieldhook is not built beside the tests";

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

  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sh-smoke-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "data");
  std::filesystem::path log = dir / "game.log";
  std::ofstream script(dir / "smoke.sh");
  script << "set -u\n"
         << "SDL_VIDEODRIVER=x11 '" << game.string()
         << "' --software --size 720x1280 --engine-seed 7 --mode normal --data-dir '"
         << (dir / "data").string() << "' --log-turns --max-seconds 90 > '" << log.string()
         << "' 2>&1 &\n"
         << "pid=$!\n"
         << "wait_for() { for i in $(seq 1 300); do grep -q \"$1\" '" << log.string()
         << "' && return 0; sleep 0.1; done; return 1; }\n"
         << "wait_for 'hero turn 1' || { kill $pid; exit 3; }\n"
         // Left alone, the board settles to a still picture: CPU time over 3 s of rest.
         << "sleep 3\n"
         << "t0=$(awk '{ print $14 + $15 }' /proc/$pid/stat)\n"
         << "sleep 3\n"
         << "t1=$(awk '{ print $14 + $15 }' /proc/$pid/stat)\n"
         << "echo \"idle ticks $((t1 - t0)) per $(getconf CLK_TCK) in 3 s\" > '"
         << (dir / "idle.txt").string() << "'\n"
         << "wid=$(xdotool search --sync --name 'Shield & Hook' | head -1)\n"
         << "xdotool mousemove --window \"$wid\" " << static_cast<int>(b.x) << " "
         << static_cast<int>(b.y) << " click 1\n"
         << "sleep 0.3\n"
         << "xdotool mousemove --window \"$wid\" " << static_cast<int>(c.x) << " "
         << static_cast<int>(c.y) << " click 1\n"
         << "wait_for 'hero turn 2'; rc=$?\n"
         << "kill $pid 2>/dev/null; wait $pid 2>/dev/null\n"
         << "exit $rc\n";
  script.close();
  std::string command = "xvfb-run -a -s '-screen 0 800x1400x24' bash '" +
                        (dir / "smoke.sh").string() + "' >/dev/null 2>&1";
  int rc = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(rc, 0) << "no second hero turn; the game said:\n" << text.str();
  EXPECT_NE(text.str().find("hero turn 2"), std::string::npos);

  // An idle board rests on a still picture. Redrawing every frame costs more than a whole core;
  // the 5 % target itself is bench/idle-cpu's, since a loaded machine or the sanitizers add to
  // what three seconds of waiting measure.
  std::ifstream idleIn(dir / "idle.txt");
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
  for (const auto& e : std::filesystem::directory_iterator(dir / "data" / "replays", ec))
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
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sh
