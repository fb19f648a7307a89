// The real game in a window under a virtual X server: Daily on the main menu with no server
// address set, a name typed on the keyboard, and the day's board reached.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/sdl/Camera.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Preferences.h"
#include "support/WindowSmoke.h"
#include "world/MainController.h"

namespace sh {
namespace {

using test::GameBinary;
using test::OnPath;

TEST(DailyWindowSmoke, TheDailyWithTheServerInsideTheGameReachesTheBoard) {
  if (!OnPath("xvfb-run") || !OnPath("xdotool"))
    GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps installs them)";
  std::filesystem::path game = GameBinary();
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "shieldhook is not built beside the tests";

  Vec2 daily;
  {
    Engine layout;
    Node* root = BuildMainScene(layout);
    Vec3 at = root->GetComponent<MainController>()->dailyButton.node->WorldPosition();
    Camera camera;
    camera.Fit(720, 1280);
    daily = camera.WorldToScreen(at.x, at.y);
  }

  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sh-daily-smoke-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "data");
  {
    // A player who has been through the lesson: the game opens on the main menu.
    Preferences returning(dir / "data" / PreferencesFile().filename());
    returning.SetBool("tutorialDone", true);
    ASSERT_TRUE(returning.Save());
  }
  std::filesystem::path log = dir / "game.log";
  std::ofstream script(dir / "smoke.sh");
  script << "set -u\n"
         << "unset SHIELDHOOK_SERVER\n"
         << "SDL_VIDEODRIVER=x11 '" << game.string()
         << "' --software --size 720x1280 --engine-seed 7 --data-dir '" << (dir / "data").string()
         << "' -v --log-turns --max-seconds 90 > '" << log.string() << "' 2>&1 &\n"
         << "pid=$!\n"
         << "wait_for() { for i in $(seq 1 300); do grep -q \"$1\" '" << log.string()
         << "' && return 0; sleep 0.1; done; return 1; }\n"
         << "wait_for 'SceneLoaded: MainScene' || { kill $pid; exit 3; }\n"
         << "wait_for 'Main menu in place' || { kill $pid; exit 3; }\n"
         << "wid=$(xdotool search --sync --name 'Shield & Hook' | head -1)\n"
         << "xdotool mousemove --window \"$wid\" " << static_cast<int>(daily.x) << " "
         << static_cast<int>(daily.y) << " click 1\n"
         << "sleep 1.5\n"
         << "xdotool type --window \"$wid\" --delay 40 'Jo Doe!'\n"
         << "xdotool key --window \"$wid\" BackSpace\n"
         << "xdotool key --window \"$wid\" Return\n"
         << "wait_for 'hero turn 1'; rc=$?\n"
         << "kill $pid 2>/dev/null; wait $pid 2>/dev/null\n"
         << "exit $rc\n";
  script.close();
  std::string command = "xvfb-run -a -s '-screen 0 800x1400x24' bash '" +
                        (dir / "smoke.sh").string() + "' >/dev/null 2>&1";
  int rc = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(rc, 0) << "the day's board did not come; the game said:\n" << text.str();
  EXPECT_NE(text.str().find("Daily server inside the game on 127.0.0.1:"), std::string::npos)
      << text.str();

  Preferences prefs(dir / "data" / PreferencesFile().filename());
  EXPECT_EQ(prefs.GetString("username", ""), "JoDo")
      << "typed 'Jo Doe!' (the field refuses the space and '!'), then one backspace";
  EXPECT_EQ(prefs.GetString("gameMode", ""), "daily");
  EXPECT_FALSE(prefs.GetString("ID", "").empty());
  EXPECT_FALSE(prefs.GetString("fixedDailyTime", "").empty());
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "daily.db"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sh
