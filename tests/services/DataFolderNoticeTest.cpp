// A data folder that takes no writes is told to the player once, by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/services/OnlineServices.h"
#include "platform/storage/WriteFailures.h"
#include "platform/text/Localization.h"
#include "player/UIController.h"
#include "services/AlertDialogController.h"
#include "services/DataFolderNotice.h"
#include "services/ServicesFlow.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

// Takes a failing data folder all the way to the player's screen. The probe and a settings save
// both fail on the same folder, and ShowDataFolderNotice then shows an alert with its path and
// returns true. Once the player has confirmed, a further failed save must not bring the notice
// back. The failures are remembered for the whole process, so they are reset at both ends.
TEST(DataFolderNotice, AFolderThatTakesNoFilesIsNamedOnceOnScreen) {
  // Below a plain file no folder can be made, whatever the rights of the one running the test.
  std::string pattern = (fs::temp_directory_path() / "sh-notice-XXXXXX").string();
  // mkdtemp writes the finished name into `pattern` itself, so the path may be taken from it only
  // afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path base = pattern;
  std::ofstream(base / "blocked") << "a file";
  const fs::path folder = base / "blocked" / "data";
  ResetWriteFailures();
  EXPECT_FALSE(ProbeWritableFolder(folder));
  UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };

  EngineConfig config;
  // The settings share the blocked folder, which gives the test a write it can make fail at will.
  config.preferencesFile = folder / "preferences.json";
  test::ServicesFlow flow(std::make_unique<Engine>(std::move(config)));
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  EXPECT_FALSE(flow.engine->prefs.Save()) << "the settings cannot be kept";
  ASSERT_TRUE(ShowDataFolderNotice());
  auto* alert = dynamic_cast<AlertDialogController*>(OnlineServices::Instance().alert.get());
  ASSERT_NE(alert, nullptr);
  ASSERT_TRUE(alert->IsShowing());
  EXPECT_NE(alert->MessageText()->text.find(folder.string()), std::string::npos)
      << alert->MessageText()->text;
  test::Tap(alert->ConfirmButton());
  flow.engine->RunFrames(30);
  EXPECT_FALSE(flow.engine->prefs.Save());
  EXPECT_FALSE(ShowDataFolderNotice()) << "told once, not at every failed write";
  EXPECT_FALSE(alert->IsShowing());
  fs::remove_all(base);
  ResetWriteFailures();
  UIController::localize = nullptr;
}

}  // namespace
}  // namespace sh
