// A run started with --mode and killed right after a hero turn comes back at that turn: the
// window is killed (SIGKILL, no chance to save on the way out) once its second hero turn has
// begun, and the same data folder started again resumes the board that turn left.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "board/GameController.h"
#include "board/Tile.h"
#include "platform/engine/Log.h"
#include "platform/sdl/Camera.h"
#include "player/UIController.h"
#include "sim/SimSession.h"
#include "support/WindowDriver.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

// The saved normal board in `data`'s record, or nothing.
std::optional<std::string> SavedBoard(const std::filesystem::path& data) {
  PersistentDataManager& record = PersistentDataManager::Instance();
  record.Reset();
  record.store().SetDirectory(data);
  record.Init();
  std::optional<std::string> board = record.GetSaveGame("normal");
  record.Reset();
  return board;
}

TEST(KilledModeRun, AModeRunKilledAfterAHeroTurnResumesFromThatTurn) {
  test::WindowDriver window("sh-killed-mode-run");
  if (!window.Ready()) GTEST_SKIP() << window.WhyNot();

  // Where to click for the first leap, found on the same board headless.
  Vec2 button;
  Vec2 cell;
  {
    SimSession twin;
    std::string error;
    ASSERT_TRUE(twin.New({.mode = "normal", .engineSeed = 7}, error)) << error;
    UIController& ui = *twin.game().scene().ui;
    ASSERT_NE(ui.leapButton, nullptr);
    auto cells = twin.Legal(SimAction::leap);
    ASSERT_FALSE(cells.empty());
    Camera camera;
    camera.Fit(720, 1280);
    const Vec3 b = ui.leapButton->WorldPosition();
    const Vec3 c =
        twin.game().gc().TileAt(cells[0].first, cells[0].second)->node()->WorldPosition();
    button = camera.WorldToScreen(b.x, b.y);
    cell = camera.WorldToScreen(c.x, c.y);
  }

  const std::string data = "'" + window.DataDir().string() + "'";
  const std::string turn1 = "'" + (window.Dir() / "turn1").string() + "'";
  const std::string killed = "'" + (window.Dir() / "killed").string() + "'";
  // Verbose: the leap button's press is said in the log, and the cell is clicked after it.
  window
      .Start("--size 720x1280 --engine-seed 7 --mode normal --log-turns --verbose")
      // A turn's line comes once the turn is on disk.
      .WaitFor("hero turn 1", 3)
      .Line("cp -r " + data + " " + turn1)
      .Click(button)
      .WaitFor("Tapped leapButton", 5)
      .Click(cell)
      .WaitFor("hero turn 2", 4)
      // No goodbye: the turn must already be on disk.
      .Line("kill -9 $pid; wait $pid 2>/dev/null")
      .Line("cp -r " + data + " " + killed)
      // Another seed: a new board would not be the one the kill left.
      .Start("--size 720x1280 --engine-seed 8 --mode normal --log-turns")
      .Finish("hero turn");
  ASSERT_EQ(window.Run(), 0) << window.Log();

  LogCapture quiet;
  const std::optional<std::string> first = SavedBoard(window.Dir() / "turn1");
  const std::optional<std::string> left = SavedBoard(window.Dir() / "killed");
  const std::optional<std::string> resumed = SavedBoard(window.DataDir());
  ASSERT_TRUE(first) << "the first hero turn saved no board";
  ASSERT_TRUE(left) << "the kill left no saved board";
  ASSERT_TRUE(resumed);
  EXPECT_NE(*left, *first) << "the board of the second hero turn was on disk";
  EXPECT_EQ(*resumed, *left) << "the second start went on from the killed turn";
}

}  // namespace
}  // namespace sh
