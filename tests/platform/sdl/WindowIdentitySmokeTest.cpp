// A dock matches a window to its launcher by the window's class and shows the window's own icon:
// both are checked on the real window under a virtual X server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/WindowDriver.h"

namespace sh {
namespace {

TEST(WindowSmoke, TheWindowCarriesTheDesktopIdAsItsClassAndTheGamesIcon) {
  test::WindowDriver window("sh-identity-smoke");
  if (!window.Ready()) GTEST_SKIP() << window.WhyNot();
  if (std::system("command -v xprop >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs xprop (scripts/install-deps installs it)";
  const std::string props = (window.Dir() / "props.txt").string();
  // A class set in the environment would win over the game's own.
  window
      .Start("--size 360x640 --mode normal --log-turns",
             "env -u SDL_VIDEO_X11_WMCLASS -u SDL_VIDEO_WAYLAND_WMCLASS ")
      .WaitFor("hero turn 1", 3)
      .Line("wid=$(xdotool search --sync --name 'Shield & Hook' | head -1)")
      .Line("xprop -id \"$wid\" WM_CLASS > '" + props + "'")
      .Line("xprop -id \"$wid\" _NET_WM_ICON | head -n 1 >> '" + props + "'")
      .Finish("hero turn 1");
  ASSERT_EQ(window.Run(), 0) << window.Log();
  std::ifstream in(props);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"org.shieldhook.ShieldHook\", \"org.shieldhook.ShieldHook\""),
            std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("Icon (64 x 64)"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace sh
