// The window as most players start it, with the default (GL) renderer: it opens, plays to the
// first hero turn and closes by itself with exit code 0. In a sanitizer build that checks for
// leaks this also checks that the GL driver's modules stay named in the report.
#include <gtest/gtest.h>

#include "support/WindowDriver.h"

namespace sh {
namespace {

TEST(WindowSmoke, TheDefaultRendererOpensAndClosesWithExitCodeZero) {
  test::WindowDriver window("sh-gl-smoke");
  if (!window.Ready()) GTEST_SKIP() << window.WhyNot();
  const std::string game = SH_GAME_EXE;
  window.Line("unset SHIELDHOOK_SERVER")
      .Line("SDL_VIDEODRIVER=x11 '" + game +
            "' --size 360x640 --mode normal --log-turns -v --max-seconds 4 --data-dir '" +
            window.DataDir().string() + "' > \"$log\" 2>&1; rc=$?")
      .Line("grep -q 'hero turn 1' \"$log\" || exit 3")
      .Line("exit $rc");
  EXPECT_EQ(window.Run(), 0) << window.Log();
  EXPECT_NE(window.Log().find("Window renderer: opengl"), std::string::npos) << window.Log();
}

}  // namespace
}  // namespace sh
