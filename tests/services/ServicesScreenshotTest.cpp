// The services' screens drawn without a display, written under build/screenshots/.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/services/OnlineServices.h"
#include "platform/text/Localization.h"
#include "player/UIController.h"
#include "services/AchievementsPanelController.h"
#include "services/GameServiceManager.h"
#include "services/ServicesFlow.h"
#include "services/TrophyController.h"
#include "support/ShotPath.h"
#include "support/SlicedArt.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

// Fixture for drawing whole scenes into PNG files with no window. The members are destroyed in
// reverse order, so the renderer goes before the target whose SDL renderer it draws with, and the
// session goes last.
class ServicesScreenshot : public testing::Test {
 protected:
  // A failed assertion here skips the test body, so no test runs with an unusable session or
  // target. The renderer is built only after both checks because it needs the target's renderer.
  void SetUp() override {
    ASSERT_TRUE(session.Ok()) << session.Error();
    ASSERT_TRUE(target.Ok()) << target.Error();
    UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
    renderer = std::make_unique<SdlRenderer>(target.Renderer(), nullptr);
  }
  // The hook is static and outlives the fixture, so it is cleared for the tests that follow in the
  // same process.
  void TearDown() override { UIController::localize = nullptr; }
  // Draws the scene as it stands at the engine's current time and advances no frames, so callers
  // run frames first. The size check demands more than 10000 bytes, which a missing or nearly
  // empty picture would not reach.
  void Save(test::ServicesFlow& flow, const std::string& name) {
    renderer->Render(*flow.engine->sceneRoot, flow.engine->Time());
    std::filesystem::path file = ShotPath(name);
    ASSERT_TRUE(renderer->RenderToPng(file));
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
  }

  SdlSession session{false};
  OffscreenTarget target{720, 1280};
  std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(ServicesScreenshot, TrophyScreenAchievementsAndAlert) {
  test::ServicesFlow flow;
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  flow.engine->RunFrames(300);
  Save(flow, "main-menu-services");
  PersistentDataManager& record = PersistentDataManager::Instance();
  record.CompleteAchievement(Unlocks::AchievementName::completeNormal);
  record.CompleteAchievement(Unlocks::AchievementName::killChain);
  ASSERT_TRUE(flow.loader().canLoad);
  flow.loader().LoadScene("TrophyScene", 350);
  ASSERT_TRUE(flow.RunToScene("TrophyScene"));
  TrophyController* trophy = flow.SceneComponent<TrophyController>();
  ASSERT_NE(trophy, nullptr);
  // Rows as a loaded board shows them, and below them the player's own, who gave no name.
  trophy->OnScoresLoaded({{1012045, 1, "\xC3\x85sa_99!"},
                          {210007, 2, "Kelo"},
                          {110012, 3, "dune walker"},
                          {13004, 4, "Player 4"},
                          {12002, 57, "", true}});
  flow.engine->RunFrames(5);
  Save(flow, "trophy-screen");
  EXPECT_THAT(test::PanelsAtArtSize(*flow.engine->sceneRoot), testing::IsEmpty());

  GameServiceManager::Instance().ShowAchievements();
  flow.engine->RunFrames(5);
  Save(flow, "achievements-panel");
  // The panel is closed before the scene changes, so it cannot cover the main menu in the last
  // picture.
  AchievementsPanelController::Current()->Close();

  flow.loader().LoadScene("MainScene", 350);
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  // Both answers get empty handlers, since the dialog is only drawn and no button is tapped.
  OnlineServices::Instance().alert->Show(
      AlertContent{MenuText("cloud.cloud"), MenuText("cloud.load.android"), MenuText("button.yes"),
                   [] {}, MenuText("button.not"), [] {}});
  flow.engine->RunFrames(5);
  Save(flow, "alert-dialog");
}

}  // namespace
}  // namespace sh
