// The real game in a window under a virtual X server: Daily on the main menu with no server
// address set, a name typed on the keyboard, and the day's board reached.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/sdl/Camera.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Preferences.h"
#include "support/WindowDriver.h"
#include "world/MainController.h"

namespace sh {
namespace {

TEST(DailyWindowSmoke, TheDailyWithTheServerInsideTheGameReachesTheBoard) {
  test::WindowDriver window("sh-daily-smoke");
  if (!window.Ready()) GTEST_SKIP() << window.WhyNot();

  Vec2 daily;
  {
    Engine layout;
    Node* root = BuildMainScene(layout);
    Vec3 at = root->GetComponent<MainController>()->dailyButton.node->WorldPosition();
    Camera camera;
    camera.Fit(720, 1280);
    daily = camera.WorldToScreen(at.x, at.y);
  }

  {
    // A player who has been through the lesson: the game opens on the main menu.
    Preferences returning(window.DataDir() / PreferencesFile().filename());
    returning.SetBool("tutorialDone", true);
    ASSERT_TRUE(returning.Save());
  }
  window.Start("--size 720x1280 --engine-seed 7 -v --log-turns")
      .WaitFor("SceneLoaded: MainScene", 3)
      .WaitFor("Main menu in place", 3)
      .Click(daily)
      .Pause(1.5)
      .Type("Jo Doe!")
      .Key("BackSpace")
      .Key("Return")
      .Finish("hero turn 1");
  const int rc = window.Run();
  const std::string log = window.Log();
  EXPECT_EQ(rc, 0) << "the day's board did not come; the game said:\n" << log;
  EXPECT_NE(log.find("Daily server inside the game on 127.0.0.1:"), std::string::npos) << log;

  Preferences prefs(window.DataDir() / PreferencesFile().filename());
  EXPECT_EQ(prefs.GetString("username", ""), "JoDo")
      << "typed 'Jo Doe!' (the field refuses the space and '!'), then one backspace";
  EXPECT_EQ(prefs.GetString("gameMode", ""), "daily");
  EXPECT_FALSE(prefs.GetString("ID", "").empty());
  EXPECT_FALSE(prefs.GetString("fixedDailyTime", "").empty());
  EXPECT_TRUE(std::filesystem::exists(window.DataDir() / "daily.db"));
}

}  // namespace
}  // namespace sh
