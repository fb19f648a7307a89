// --log-turns in the real window across a Retry: the retried depth's first turn is one line,
// and the next line comes only with the turn after the player's next action.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "board/GameController.h"
#include "board/Tile.h"
#include "platform/sdl/Camera.h"
#include "player/UIController.h"
#include "sim/SimSession.h"
#include "support/WindowDriver.h"
#include "world/RetryMenuController.h"

namespace sh {
namespace {

constexpr NewBoardOptions kRun{.mode = "expert", .engineSeed = 11};

Vec2 Pixel(const Node& node) {
  Camera camera;
  camera.Fit(720, 1280);
  const Vec3 at = node.WorldPosition();
  return camera.WorldToScreen(at.x, at.y);
}

// The first bash offered at the run's first turn, which this board answers with the hero's fall.
std::pair<int, int> FatalBash(SimSession& twin) {
  const auto cells = twin.Legal(SimAction::bash);
  return cells.empty() ? std::pair{-1, -1} : cells.front();
}

TEST(RetryLogTurns, TheRetriedDepthsFirstTurnIsOneLine) {
  test::WindowDriver window("sh-retry-log-turns");
  if (!window.Ready()) GTEST_SKIP() << window.WhyNot();

  // Where to click, found on the same board headless: the bash that loses the one heart, the
  // offer's Retry, then a leap the hero lives through.
  Vec2 shield, fatal, retry, leapButton, leap;
  {
    SimSession twin;
    std::string error;
    ASSERT_TRUE(twin.New(kRun, error)) << error;
    GameController& gc = twin.game().gc();
    const auto [fx, fy] = FatalBash(twin);
    ASSERT_GE(fx, 0);
    shield = Pixel(*twin.game().scene().ui->shieldButton);
    fatal = Pixel(*gc.TileAt(fx, fy)->node());
    leapButton = Pixel(*twin.game().scene().ui->leapButton);
    ASSERT_TRUE(twin.Act(SimAction::bash, fx, fy, false, error)) << error;
    ASSERT_TRUE(gc.player->isDead) << "this board's first bash is fatal";
    RetryMenuController* offer = nullptr;
    auto shown = [&] { return (offer = RetryMenuController::Shown(gc)) != nullptr; };
    ASSERT_TRUE(twin.game().engine().RunUntil(shown, 600));
    twin.game().engine().RunFrames(90);  // slid in and still
    retry = Pixel(*offer->retryButton.node);
  }
  std::optional<std::pair<int, int>> safe;
  for (size_t i = 0; !safe; ++i) {
    SimSession twin;
    std::string error;
    ASSERT_TRUE(twin.New(kRun, error)) << error;
    const auto [fx, fy] = FatalBash(twin);
    ASSERT_TRUE(twin.Act(SimAction::bash, fx, fy, false, error)) << error;
    ASSERT_TRUE(twin.Retry(error)) << error;
    const auto cells = twin.Legal(SimAction::leap);
    ASSERT_LT(i, cells.size()) << "no leap the hero lives through";
    ASSERT_TRUE(twin.Act(SimAction::leap, cells[i].first, cells[i].second, false, error));
    if (!twin.game().gc().player->isDead && twin.game().IsHeroTurn()) {
      safe = cells[i];
      leap = Pixel(*twin.game().gc().TileAt(cells[i].first, cells[i].second)->node());
    }
  }

  window.Start("--size 720x1280 --engine-seed 11 --mode expert --log-turns --verbose")
      .WaitFor("hero turn 1", 3)
      .Click(shield)
      .WaitFor("Tapped shieldButton", 4)
      .Click(fatal)
      .WaitFor("Retry offered", 5)
      .Click(retry)
      .WaitFor("hero turn 2", 6)
      .Click(leapButton)
      .WaitFor("Tapped leapButton", 7)
      .Click(leap)
      .Finish("hero turn 3");
  ASSERT_EQ(window.Run(), 0) << window.Log();

  const std::string log = window.Log();
  const size_t second = log.find("hero turn 2");
  const size_t pressed = log.find("Tapped leapButton");
  const size_t third = log.find("hero turn 3");
  ASSERT_NE(third, std::string::npos) << log;
  EXPECT_LT(second, pressed) << log;
  EXPECT_LT(pressed, third) << "a second line for the retried board before the player acted\n"
                            << log;
  EXPECT_EQ(log.find("hero turn 4"), std::string::npos) << log;
}

}  // namespace
}  // namespace sh
