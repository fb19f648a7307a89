// The window's remembered size and place across starts of the real game (SDL's dummy display,
// 1024x768): a place kept is the same at the next start, one that no longer fits is fitted anew.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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
