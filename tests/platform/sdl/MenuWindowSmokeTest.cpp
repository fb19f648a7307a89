// Starts the real game in a window under a virtual X server and plays it with the mouse like a
// player: settings, the language slider dragged to German, Confirm; the main menu comes back
// in German; a normal run, pause and resume, then a leap that passes the turn.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/GameController.h"
#include "platform/sdl/Camera.h"
#include "platform/storage/Preferences.h"
#include "player/UIController.h"
#include "services/LanguageMenuController.h"
#include "services/PauseMenuController.h"
#include "services/SettingsMenuController.h"
#include "support/MenuTaps.h"
#include "support/WindowDriver.h"
#include "world/GameFlow.h"
#include "world/HeadlessGame.h"
#include "world/LoadManager.h"
#include "world/MainController.h"

namespace sh {
namespace {

// Click positions in window pixels. The cell is filled in only when the twin game offers a leap,
// so the test checks it before use.
struct Points {
  Vec2 settings, language, englishHandle, german, confirm, normal, pause, resume, leap, cell;
};

// Where the controls stand in a 720 x 1280 window, from the same scenes built headless.
Points Layout() {
  Points pts;
  Camera camera;
  // Must match the --size given to the real window, or each click would land beside its control.
  camera.Fit(720, 1280);
  auto screen = [&camera](Node* n) {
    Vec3 w = n->WorldPosition();
    return camera.WorldToScreen(w.x, w.y);
  };
  {
    // Lives only in this block, so the menu engine is gone before the twin game is built.
    Engine engine;
    engine.prefs.SetBool("tutorialDone", true);
    StartGameFlow(engine);
    auto onMenu = [] { return LoadManager::Instance().GetCurrentScene() == "MainScene"; };
    EXPECT_TRUE(engine.RunUntil(onMenu, 600));
    engine.RunFrames(240);
    auto* main = LoadManager::Instance().CurrentSceneRoot()->GetComponent<MainController>();
    pts.settings = screen(main->settingsButton.node);
    pts.normal = screen(main->normalButton.node);
    EXPECT_TRUE(test::Tap(main->settingsButton));
    engine.RunFrames(60);
    auto* settings = FindOpenMenu<SettingsMenuController>();
    pts.language = screen(settings->languageButton.node);
    EXPECT_TRUE(test::Tap(settings->languageButton));
    engine.RunFrames(60);
    auto* language = FindOpenMenu<LanguageMenuController>();
    // Read before anything moves the slider, so this is where the drag has to take hold.
    pts.englishHandle = screen(language->slider.handle);
    const Vec3 track = language->slider.node->WorldPosition();
    const float width = language->slider.collider->size.x - 84;
    // The slider's node is the middle of the track, so a value of 1/6 lies a third of the usable
    // width to its left: 200 units for a width of 600.
    pts.german = camera.WorldToScreen(track.x + (1.0f / 6 - 0.5f) * width, track.y);
    pts.confirm = screen(language->confirmButton.node);
  }
  HeadlessGame twin;
  std::string error;
  // The same seed as the --engine-seed of the real game, so both deal the same first board and the
  // leap cell found here is valid there.
  EXPECT_TRUE(twin.StartNew({.mode = "normal", .engineSeed = 7}, error)) << error;
  GameController& gc = twin.gc();
  pts.pause = screen(gc.uiController->restartButton);
  pts.leap = screen(gc.uiController->leapButton);
  // The resume button exists only while the menu is shown, so the twin is paused to measure it. It
  // is then resumed and given time to settle before the leap is chosen.
  gc.uiController->Pause();
  twin.engine().RunFrames(90);
  pts.resume = screen(PauseMenuController::Shown(gc)->resumeButton.node);
  PauseMenuController::Shown(gc)->Resume();
  twin.engine().RunFrames(60);
  gc.uiController->ToggleLeap();
  // If several cells are highlighted the last one found is kept; any of them will do for a leap.
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y)
      if (gc.TileAt(x, y)->isHighlighted) pts.cell = screen(gc.TileAt(x, y)->node());
  return pts;
}

TEST(MenuWindowSmoke, GermanFromTheSettingsThenPauseResumeAndPlayOn) {
  test::WindowDriver window("sh-menu-smoke");
  if (!window.Ready()) GTEST_SKIP() << window.WhyNot();
  const Points p = Layout();
  ASSERT_GT(p.cell.x, 0.0f) << "the first turn offers a leap";
  {
    // A player who has been through the lesson: the game opens on the main menu.
    Preferences returning(window.DataDir() / "preferences.json");
    // Saved before the game starts, as it reads this file from its data folder.
    returning.SetBool("tutorialDone", true);
    ASSERT_TRUE(returning.Save());
  }
  // Waits follow the game's log and the pauses give menus time to slide into place. The second
  // wait for the main menu includes the word Experte, so the English menu's earlier line cannot
  // satisfy it.
  window.Start("--size 720x1280 --engine-seed 7 -v --log-turns", "LANG=C.UTF-8 ")
      .WaitFor("Main menu in place", 3)
      .Click(p.settings)
      .Pause(1)
      .Click(p.language)
      .Pause(1.5)
      .Drag(p.englishHandle, 6, p.german)
      .Pause(0.3)
      .Click(p.confirm)
      .WaitFor("Main menu in place: Normal | Experte", 4)
      .Pause(0.5)
      .Click(p.normal)
      .WaitFor("hero turn 1", 5)
      .Pause(0.5)
      .Click(p.pause)
      .WaitFor("Pause menu shown", 6)
      .Pause(1.5)
      .Click(p.resume)
      .WaitFor("Pause menu hidden", 7)
      .Pause(0.3)
      .Click(p.leap)
      .Pause(0.3)
      .Click(p.cell)
      .Finish("hero turn 2");
  const int rc = window.Run();
  const std::string log = window.Log();
  EXPECT_EQ(rc, 0) << "the game said:\n" << log;
  EXPECT_NE(log.find("Main menu in place: Normal | Experte | Odyssee | Täglich"), std::string::npos)
      << "the main menu came back in German";
  EXPECT_NE(log.find("hero turn 2"), std::string::npos) << "played on after the pause";
  // Read from disk after the game has ended, which shows that the choice was saved and not only
  // applied.
  Preferences prefs(window.DataDir() / "preferences.json");
  EXPECT_EQ(prefs.GetString("language"), "German");
}

}  // namespace
}  // namespace sh
