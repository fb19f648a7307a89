// A first start in a real window under a virtual X server: with an empty data
// folder the game opens on the lesson, shows its first note, and a click moves it on.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Geometry.h"
#include "support/WindowDriver.h"

namespace sh {
namespace {

TEST(LessonWindowSmoke, AFirstStartShowsTheLessonsFirstNote) {
  test::WindowDriver window("sh-lesson-smoke");
  if (!window.Ready()) GTEST_SKIP() << window.WhyNot();
  // No --mode: the game starts as a player starts it, on its splash screen.
  window.Start("--size 400x700 --engine-seed 3 --log-turns", "SDL_AUDIODRIVER=dummy ")
      .WaitFor("lesson step 1 shown", 3)
      .Pause(0.5)
      .Click(Vec2{200, 300})
      .Finish("lesson step 2 shown");
  const int rc = window.Run("1280x720x24");
  const std::string log = window.Log();
  EXPECT_EQ(rc, 0) << "the lesson did not go on; the game said:\n" << log;
  EXPECT_NE(log.find("lesson step 1 shown"), std::string::npos) << log;
  EXPECT_NE(log.find("lesson step 2 shown"), std::string::npos) << log;
  // The lesson is not a run to replay.
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::is_empty(window.DataDir() / "replays", ec) || ec);
}

}  // namespace
}  // namespace sh
