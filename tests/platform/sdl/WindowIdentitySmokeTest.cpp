// A dock matches a window to its launcher by the window's class and shows the window's own icon:
// both are checked on the real window under a virtual X server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/WindowSmoke.h"

namespace sh {
namespace {

using test::GameBinary;
using test::OnPath;

TEST(WindowSmoke, TheWindowCarriesTheDesktopIdAsItsClassAndTheGamesIcon) {
  if (!OnPath("xvfb-run") || !OnPath("xdotool") || !OnPath("xprop"))
    GTEST_SKIP() << "needs xvfb-run, xdotool and xprop (scripts/install-deps installs them)";
  std::filesystem::path game = GameBinary();
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "shieldhook is not built beside the tests";

  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sh-identity-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "data");
  const std::filesystem::path props = dir / "props.txt";
  std::ofstream script(dir / "identity.sh");
  // The environment's class would win over the game's own: the test starts without one.
  script << "unset SDL_VIDEO_X11_WMCLASS SDL_VIDEO_WAYLAND_WMCLASS\n"
         << "SDL_VIDEODRIVER=x11 '" << game.string()
         << "' --software --size 360x640 --mode normal --data-dir '" << (dir / "data").string()
         << "' --max-seconds 60 >/dev/null 2>&1 &\n"
         << "pid=$!\n"
         << "wid=$(timeout 30 xdotool search --sync --name 'Shield & Hook' | head -1)\n"
         << "xprop -id \"$wid\" WM_CLASS > '" << props.string() << "'\n"
         << "xprop -id \"$wid\" _NET_WM_ICON | head -n 1 >> '" << props.string() << "'\n"
         << "kill $pid 2>/dev/null; wait $pid 2>/dev/null\n";
  script.close();
  std::string command = "xvfb-run -a -s '-screen 0 800x1400x24' bash '" +
                        (dir / "identity.sh").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(props);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"org.shieldhook.ShieldHook\", \"org.shieldhook.ShieldHook\""),
            std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("Icon (64 x 64)"), std::string::npos) << text.str();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sh
