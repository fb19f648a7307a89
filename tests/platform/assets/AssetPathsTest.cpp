// The game's assets are found from $SHIELDHOOK_ASSETS, then beside the executable; a folder
// without the game's texts is passed over, and with none found the search says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/assets/AssetPaths.h"
#include "support/ScratchDir.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

void MakeAssets(const fs::path& dir) {
  fs::create_directories(dir / "lang");
  std::ofstream(dir / "lang" / "English.json") << "{}\n";
}

TEST(AssetPaths, TheEnvironmentThenBesideTheExecutableSkippingFoldersWithoutAssets) {
  const test::ScratchDir scratch("sh-asset-paths");
  const fs::path& root = scratch.path();
  const fs::path fromEnv = root / "env-assets";
  const fs::path installed = root / "prefix" / "share" / "shieldhook";
  const fs::path notAssets = root / "empty";
  struct Case {
    const char* name;
    std::optional<fs::path> env;
    bool installedExists;
    fs::path expected;  // empty: none found
  };
  const Case cases[] = {
      {"environment first", fromEnv, true, fromEnv},
      {"environment without assets is passed over", notAssets, true, installed},
      {"beside the executable", std::nullopt, true, installed},
      {"environment set but empty", fs::path(), true, installed},
      {"nowhere", notAssets, false, fs::path()},
  };
  const char* old = std::getenv("SHIELDHOOK_ASSETS");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    MakeAssets(fromEnv);
    fs::create_directories(notAssets / "lang");
    fs::create_directories(root / "prefix" / "bin");
    if (c.installedExists) MakeAssets(installed);
    if (c.env) {
      setenv("SHIELDHOOK_ASSETS", c.env->c_str(), 1);
    } else {
      unsetenv("SHIELDHOOK_ASSETS");
    }
    SetExecutableDir(root / "prefix" / "bin");
    EXPECT_EQ(FindAssetsDir(), c.expected);
    const auto candidates = AssetsDirCandidates();
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.back(), installed);  // the error message names where it looked
    // None found: the last place, so that each load names the file it misses.
    EXPECT_EQ(AssetsDir(), c.expected.empty() ? installed : c.expected);
  }
  if (saved) {
    setenv("SHIELDHOOK_ASSETS", saved->c_str(), 1);
  } else {
    unsetenv("SHIELDHOOK_ASSETS");
  }
  SetExecutableDir({});
  fs::remove_all(root);
  // Back to this test program's own folder, where the build tree links the assets.
  EXPECT_TRUE(fs::is_regular_file(AssetsDir() / "lang" / "English.json")) << AssetsDir();
}

}  // namespace
}  // namespace sh
