// The window's remembered size and place across starts of the real game (SDL's dummy display,
// 1024x768, and a real X display with a window manager that frames windows): a place kept is
// the same at the next start, one that no longer fits is fitted anew.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/Preferences.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

class WindowPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sh-window-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  int Start() {
    const std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SHIELDHOOK_DATA_DIR='" + dir.string() + "' '" +
        SH_GAME_EXE + "' --software --max-seconds 0.3 >/dev/null 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  Preferences Stored() {
    Preferences prefs(dir / "preferences.json");
    prefs.Load();
    return prefs;
  }
  void Remember(int x, int y, int w, int h) {
    Preferences prefs = Stored();
    prefs.SetInt("windowX", x);
    prefs.SetInt("windowY", y);
    prefs.SetInt("windowWidth", w);
    prefs.SetInt("windowHeight", h);
    ASSERT_TRUE(prefs.Save());
  }

  fs::path dir;
};

TEST_F(WindowPlaceTest, AStoredPlaceOpensThereStartAfterStart) {
  ASSERT_EQ(Start(), 0);
  Remember(120, 40, 360, 640);
  for (int start = 0; start < 2; ++start) {
    ASSERT_EQ(Start(), 0);
    Preferences prefs = Stored();
    EXPECT_EQ(prefs.GetInt("windowX", -1), 120) << "start " << start;
    EXPECT_EQ(prefs.GetInt("windowY", -1), 40);
    EXPECT_EQ(prefs.GetInt("windowWidth", -1), 360);
    EXPECT_EQ(prefs.GetInt("windowHeight", -1), 640);
  }
}

bool OnPath(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// twm frames each window and tells no frame extents: the window stood 2 px further right and
// down at every start, and further still under managers with title bars.
TEST_F(WindowPlaceTest, UnderAWindowManagerAStoredPlaceHoldsStartAfterStart) {
  for (const char* tool : {"xvfb-run", "twm", "xwininfo"})
    if (!OnPath(tool)) GTEST_SKIP() << "needs " << tool << " (scripts/install-deps dev)";
  {
    std::ofstream rc(dir / "twmrc");
    rc << "TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\nIconFont \"fixed\"\n"
          "IconManagerFont \"fixed\"\nUsePPosition \"on\"\nRandomPlacement\nShowIconManager\n"
          "NoGrabServer\n";
  }
  ASSERT_EQ(Start(), 0);  // the first start's preferences
  Remember(120, 60, 360, 640);
  // Each start stores its place on closing; the script copies the preferences after each.
  const std::string data = "'" + dir.string() + "'";
  std::ofstream script(dir / "starts.sh");
  script
      << "twm -f " << data << "/twmrc >/dev/null 2>&1 &\nwm=$!\n"
      << "for i in $(seq 1 100); do xwininfo -root -tree 2>/dev/null | grep -q 'TWM Icon Manager'"
         " && break; sleep 0.1; done\n"
      << "for start in 1 2 3; do\n"
      << "  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SHIELDHOOK_DATA_DIR=" << data << " '"
      << SH_GAME_EXE << "' --software --max-seconds 1.5 >/dev/null 2>&1 </dev/null || exit 3\n"
      << "  cp " << data << "/preferences.json " << data << "/start$start.json\n"
      << "done\nkill $wm\n";
  script.close();
  const std::string command = "xvfb-run -a -s '-screen 0 1024x768x24' bash '" +
                              (dir / "starts.sh").string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (int start = 1; start <= 3; ++start) {
    Preferences prefs(dir / ("start" + std::to_string(start) + ".json"));
    prefs.Load();
    EXPECT_EQ(prefs.GetInt("windowX", -1), 120) << "start " << start;
    EXPECT_EQ(prefs.GetInt("windowY", -1), 60) << "start " << start;
    EXPECT_EQ(prefs.GetInt("windowWidth", -1), 360);
    EXPECT_EQ(prefs.GetInt("windowHeight", -1), 640);
  }
}

TEST_F(WindowPlaceTest, ASizeLargerThanTheDisplayIsFittedAnew) {
  ASSERT_EQ(Start(), 0);
  Remember(300, 114, 546, 972);
  ASSERT_EQ(Start(), 0);
  Preferences prefs = Stored();
  const int h = prefs.GetInt("windowHeight", -1);
  const int y = prefs.GetInt("windowY", -1);
  EXPECT_GT(h, 0);
  EXPECT_LE(y + h, 768) << "the whole window is on the display";
  EXPECT_GE(y, 0);
  EXPECT_LT(prefs.GetInt("windowWidth", -1), 546);
}

}  // namespace
}  // namespace sh
