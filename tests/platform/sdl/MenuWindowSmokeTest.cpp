// Starts the real game in a window under a virtual X server and plays it with the mouse like a
// player: settings, the language slider dragged to German, Confirm; the main menu comes back
// in German; a normal run, pause and resume, then a leap that passes the turn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/GameController.h"
#include "platform/sdl/Camera.h"
#include "platform/storage/Preferences.h"
#include "player/UIController.h"
#include "services/LanguageMenuController.h"
#include "services/PauseMenuController.h"
#include "services/SettingsMenuController.h"
#include "support/MenuTaps.h"
#include "support/WindowSmoke.h"
#include "world/GameFlow.h"
#include "world/HeadlessGame.h"
#include "world/LoadManager.h"
#include "world/MainController.h"

namespace sh {
namespace {

using test::GameBinary;
using test::OnPath;

struct Points {
  Vec2 settings, language, englishHandle, german, confirm, normal, pause, resume, leap, cell;
};

std::string Click(Vec2 p) {
  return "xdotool mousemove --window \"$wid\" " + std::to_string(static_cast<int>(p.x)) + " " +
         std::to_string(static_cast<int>(p.y)) + " click 1\n";
}

// Where the controls stand in a 720 x 1280 window, from the same scenes built headless.
Points Layout() {
  Points pts;
  Camera camera;
  camera.Fit(720, 1280);
  auto screen = [&camera](Node* n) {
    Vec3 w = n->WorldPosition();
    return camera.WorldToScreen(w.x, w.y);
  };
  {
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
    pts.englishHandle = screen(language->slider.handle);
    const Vec3 track = language->slider.node->WorldPosition();
    const float width = language->slider.collider->size.x - 84;
    pts.german = camera.WorldToScreen(track.x + (1.0f / 6 - 0.5f) * width, track.y);
    pts.confirm = screen(language->confirmButton.node);
  }
  HeadlessGame twin;
  std::string error;
  EXPECT_TRUE(twin.StartNew({.mode = "normal", .engineSeed = 7}, error)) << error;
  GameController& gc = twin.gc();
  pts.pause = screen(gc.uiController->restartButton);
  pts.leap = screen(gc.uiController->leapButton);
  gc.uiController->Pause();
  twin.engine().RunFrames(90);
  pts.resume = screen(PauseMenuController::Shown(gc)->resumeButton.node);
  PauseMenuController::Shown(gc)->Resume();
  twin.engine().RunFrames(60);
  gc.uiController->ToggleLeap();
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y)
      if (gc.TileAt(x, y)->isHighlighted) pts.cell = screen(gc.TileAt(x, y)->node());
  return pts;
}

TEST(MenuWindowSmoke, GermanFromTheSettingsThenPauseResumeAndPlayOn) {
  if (!OnPath("xvfb-run") || !OnPath("xdotool"))
    GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps installs them)";
  std::filesystem::path game = GameBinary();
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "shieldhook is not built beside the tests";
  const Points p = Layout();
  ASSERT_GT(p.cell.x, 0.0f) << "the first turn offers a leap";

  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sh-menu-smoke-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "data");
  {
    // A player who has been through the lesson: the game opens on the main menu.
    Preferences returning(dir / "data" / "preferences.json");
    returning.SetBool("tutorialDone", true);
    ASSERT_TRUE(returning.Save());
  }
  std::filesystem::path log = dir / "game.log";
  std::ofstream script(dir / "smoke.sh");
  script << "set -u\n"
         << "unset SHIELDHOOK_SERVER\n"
         << "LANG=C.UTF-8 SDL_VIDEODRIVER=x11 '" << game.string()
         << "' --software --size 720x1280 --engine-seed 7 --data-dir '" << (dir / "data").string()
         << "' -v --log-turns --max-seconds 90 > '" << log.string() << "' 2>&1 &\n"
         << "pid=$!\n"
         << "wait_for() { for i in $(seq 1 300); do grep -q \"$1\" '" << log.string()
         << "' && return 0; sleep 0.1; done; return 1; }\n"
         << "wait_for 'Main menu in place' || { kill $pid; exit 3; }\n"
         << "wid=$(xdotool search --sync --name 'Shield & Hook' | head -1)\n"
         << Click(p.settings) << "sleep 1\n"
         << Click(p.language) << "sleep 1.5\n"
         << "xdotool mousemove --window \"$wid\" " << static_cast<int>(p.englishHandle.x) << " "
         << static_cast<int>(p.englishHandle.y) << " mousedown 1\n"
         << "for dx in 10 20 30 40 50 60; do xdotool mousemove_relative -- 10 0; sleep 0.05; done\n"
         << "xdotool mousemove --window \"$wid\" " << static_cast<int>(p.german.x) << " "
         << static_cast<int>(p.german.y) << " mouseup 1\n"
         << "sleep 0.3\n"
         << Click(p.confirm)
         << "wait_for 'Main menu in place: Normal | Experte' || { kill $pid; exit 4; }\n"
         << "sleep 0.5\n"
         << Click(p.normal) << "wait_for 'hero turn 1' || { kill $pid; exit 5; }\n"
         << "sleep 0.5\n"
         << Click(p.pause) << "wait_for 'Pause menu shown' || { kill $pid; exit 6; }\n"
         << "sleep 1.5\n"
         << Click(p.resume) << "wait_for 'Pause menu hidden' || { kill $pid; exit 7; }\n"
         << "sleep 0.3\n"
         << Click(p.leap) << "sleep 0.3\n"
         << Click(p.cell) << "wait_for 'hero turn 2'; rc=$?\n"
         << "kill $pid 2>/dev/null; wait $pid 2>/dev/null\n"
         << "exit $rc\n";
  script.close();
  std::string command = "xvfb-run -a -s '-screen 0 800x1400x24' bash '" +
                        (dir / "smoke.sh").string() + "' >/dev/null 2>&1";
  int rc = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(rc, 0) << "the game said:\n" << text.str();
  EXPECT_NE(text.str().find("Main menu in place: Normal | Experte | Odyssee | Täglich"),
            std::string::npos)
      << "the main menu came back in German";
  EXPECT_NE(text.str().find("hero turn 2"), std::string::npos) << "played on after the pause";
  Preferences prefs(dir / "data" / "preferences.json");
  EXPECT_EQ(prefs.GetString("language"), "German");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sh
