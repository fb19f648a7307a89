/*
 * Drives the alert dialog and the trophy screen through a running engine: a flow runs to a scene,
 * buttons are tapped, and the tests read back the texts, the controllers' state and the node a tap
 * would reach. The alert comes from the shared OnlineServices and achievements are set in the
 * shared PersistentDataManager, while menu and trophy controllers are looked up in the current
 * scene. They must therefore be fetched after RunToScene has reached that scene. The list layout
 * is checked by plain calculation, with no flow.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/services/OnlineServices.h"
#include "services/AchievementsPanelController.h"
#include "services/AlertDialogController.h"
#include "services/ServicesFlow.h"
#include "services/TrophyController.h"
#include "support/PanelInk.h"
#include "world/MainController.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

using test::ServicesFlow;
using test::Tap;

TEST(AlertDialog, IsModalAboveTheMenuAndAnswersOnce) {
  ServicesFlow flow;
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  MainController* menu = flow.SceneComponent<MainController>();
  ASSERT_NE(menu, nullptr);
  // Checked before any alert is up, so that a tap missing this button later can be put down to the
  // alert.
  ASSERT_EQ(flow.HitAt(menu->normalButton.node).node, menu->normalButton.node);

  // The service holds its alert by a base type; the cast gives access to the dialog's texts and
  // buttons, and is null if some other alert is installed.
  auto* alert = dynamic_cast<AlertDialogController*>(OnlineServices::Instance().alert.get());
  ASSERT_NE(alert, nullptr) << "the game installs its own alert";
  int confirmed = 0, cancelled = 0, second = 0;
  alert->Show(
      AlertContent{"Title", "Message", "Yes", [&] { ++confirmed; }, "No", [&] { ++cancelled; }});
  // Shown while the first is still open, this one has to wait: the title stays "Title" until the
  // first is answered. Its empty cancel label means it gets no cancel button.
  alert->Show(AlertContent{"Next", "Waits", "OK", [&] { ++second; }, "", nullptr});
  ASSERT_TRUE(alert->IsShowing());
  EXPECT_EQ(alert->TitleText()->text, "Title");
  flow.engine->RunFrames(2);

  // Every tap outside the alert's buttons is swallowed, the menu's buttons included.
  for (const MenuButton* under : {&menu->normalButton, &menu->trophyButton, &menu->dailyButton}) {
    TapHit hit = flow.HitAt(under->node);
    ASSERT_NE(hit.node, nullptr);
    EXPECT_NE(hit.node, under->node) << under->node->name;
    EXPECT_EQ(hit.node->Parent(), alert->Root()) << "the catcher takes it";
  }
  EXPECT_EQ(flow.HitAt(alert->ConfirmButton().node).node, alert->ConfirmButton().node);
  EXPECT_GT(alert->ConfirmButton().bg->sortingOrder, 10000) << "above every layer";

  // One tap must run the cancel callback once, leave the confirm callback alone and bring up the
  // waiting alert.
  Tap(alert->CancelButton());
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(confirmed, 0);
  ASSERT_TRUE(alert->IsShowing()) << "the waiting alert comes next";
  EXPECT_EQ(alert->TitleText()->text, "Next");
  EXPECT_EQ(alert->CancelButton().node, nullptr) << "one button only";
  Tap(alert->ConfirmButton());
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(alert->IsShowing());
  flow.engine->RunFrames(2);
  EXPECT_EQ(flow.HitAt(menu->normalButton.node).node, menu->normalButton.node)
      << "the menu answers again";
}

TEST(TrophyScreen, OpensFromTheMenuShowsTheAchievementsAndCloses) {
  ServicesFlow flow;
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  // Completed before the screen opens, so the panel has one earned row to show among the locked
  // ones.
  PersistentDataManager::Instance().CompleteAchievement(Unlocks::AchievementName::doubleBomb);
  Tap(flow.SceneComponent<MainController>()->trophyButton);
  ASSERT_TRUE(flow.RunToScene("TrophyScene"));
  TrophyController* trophy = flow.SceneComponent<TrophyController>();
  ASSERT_NE(trophy, nullptr);
  // Without game services nothing can sign in: the screen says so instead of loading for ever.
  EXPECT_EQ(trophy->statusText->text, MenuText("trophy.error.noinet"));
  EXPECT_FALSE(trophy->canRequestLeaderBoard);
  // Since canRequestLeaderBoard is false, the tap must change nothing and the type stays
  // scoreNormal.
  Tap(trophy->expertTab);
  EXPECT_EQ(trophy->leaderBoardType, TrophyController::LeaderBoardType::scoreNormal)
      << "tabs wait for a loaded board";

  Tap(trophy->achievementButton);
  AchievementsPanelController* panel = AchievementsPanelController::Current();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->rows.size(), 7u);
  for (size_t i = 0; i < panel->rows.size(); ++i) {
    // Rows follow the order of the AchievementName values, so the value itself is the row index:
    // doubleBomb is row 4, and the other six must show the locked icon.
    const bool bomb = i == static_cast<size_t>(Unlocks::AchievementName::doubleBomb);
    EXPECT_EQ(panel->rows[i].earned, bomb) << i;
    EXPECT_EQ(panel->rows[i].icon->spriteName,
              bomb ? "achievement_doubleBomb" : "achievementLocked");
  }
  EXPECT_EQ(panel->rows[4].name->text, MenuText("achievement.doubleBomb"));
  EXPECT_NE(flow.HitAt(trophy->closeButton.node).node, trophy->closeButton.node)
      << "the screen under the panel is inert";
  Tap(panel->closeButton);
  flow.engine->RunFrames(2);
  EXPECT_EQ(AchievementsPanelController::Current(), nullptr);

  Tap(trophy->closeButton);
  // Read before the flow moves on, because trophy belongs to the scene being left.
  EXPECT_EQ(trophy->overlay->enabled, true);
  ASSERT_TRUE(flow.RunToScene("MainScene"));
}

TEST(TrophyScreen, TallScreensLengthenTheList) {
  // Visible length is 1872 plus the extra: ratio 1.9 with offset 300 adds 150 and gives 2022. The
  // tallest ratio, 2.2, adds nothing when its offset is 0, so height alone does not lengthen the
  // list.
  const struct {
    float ratio, offset, extra, visible;
  } cases[] = {{16.0f / 9.0f, 300, 0, 1872}, {1.9f, 300, 150, 2022}, {2.2f, 0, 0, 1872}};
  for (const auto& c : cases) {
    TrophyController::Layout l = TrophyController::LayoutFor(c.ratio, c.offset);
    EXPECT_FLOAT_EQ(l.extra, c.extra) << c.ratio;
    EXPECT_FLOAT_EQ(l.visibleLength, c.visible) << c.ratio;
  }
}

TEST(TrophyScreen, TabsStandInsideTheScreenAndAnEmptyBoardSaysSoInTheList) {
  ServicesFlow flow;
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  flow.loader().LoadScene("TrophyScene", 350);
  ASSERT_TRUE(flow.RunToScene("TrophyScene"));
  TrophyController* trophy = flow.SceneComponent<TrophyController>();
  ASSERT_NE(trophy, nullptr);
  float right = 0.0f;  // the screen shows x 0 to 1280
  // The tabs must be listed from left to right, since each is measured against the right edge of
  // the one before. A tab centred at 160 and 300 wide spans 10 to 310, so the next may start at
  // 320 at the earliest. The first keeps the same gap of 10 to the screen edge, and the check
  // after the loop asks for it on the right.
  for (const MenuButton* tab :
       {&trophy->normalTab, &trophy->expertTab, &trophy->odysseeTab, &trophy->worldTab}) {
    const float x = tab->node->WorldPosition().x;
    const float half = tab->bg->size.x / 2;
    EXPECT_GE(x - half, right + 10.0f) << tab->node->name << " touches its left neighbour or edge";
    right = x + half;
  }
  EXPECT_LE(right, 1270.0f) << "the last tab is cut off at the right edge";

  // Called directly with an empty result, so the empty board is tested without any game service
  // answering.
  trophy->OnScoresLoaded({});
  const Vec3 line = trophy->statusText->node()->WorldPosition();
  const Vec3 list = trophy->innerBg->node()->WorldPosition();
  // Half the list's height either side of its centre: the line may stand anywhere between the top
  // and bottom edges.
  EXPECT_NEAR(line.y, list.y, trophy->innerBg->size.y / 2) << "the empty line stands in the list";
  EXPECT_THAT(test::LightTextOnLightPanels(*flow.loader().CurrentSceneRoot()), testing::IsEmpty());
}

}  // namespace
}  // namespace sh
