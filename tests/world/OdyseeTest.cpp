/*
 * Checks the odysee mode's day panel, the step from one day to the next, and the transition shown
 * between depths. The panel tests find it under the board's gameAnchor and press its buttons
 * through the colliders' onTap, then look at what the board, the loader and the saved game did.
 * The day test sets the day's data and the best kill chain by hand and lets one turn pass. The
 * transition tests call the controller directly: Setup first, then its coroutine, with frames run
 * by count to reach each stage of the animation.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/HitTest.h"
#include "platform/engine/Log.h"
#include "services/GameServiceManager.h"
#include "support/BoardFixture.h"
#include "support/ManualBoard.h"
#include "support/PanelInk.h"
#include "world/GameFlow.h"
#include "world/HeadlessGame.h"
#include "world/LevelTransitionController.h"
#include "world/LoadManager.h"
#include "world/OdyseeMenuController.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

// Gives null both when no node of that name hangs under gameAnchor and when the node lacks the
// controller, so callers assert on one result for either case.
OdyseeMenuController* DayPanel(GameController& gc) {
  Node* panel = gc.gameAnchor->Find("OdysseeMenu");
  return panel ? panel->GetComponent<OdyseeMenuController>() : nullptr;
}

// Looks at the whole tree from the root, not just gameAnchor. The panel's own buttons have to be
// left out, or its enabled OK button would make the answer true while the board is blocked.
bool AnyBoardButtonEnabled(GameController& gc, const OdyseeMenuController* panel) {
  std::vector<Node*> buttons;
  gc.gameAnchor->Root()->CollectTagged("button", buttons);
  for (Node* b : buttons) {
    bool own = false;
    // Climbs from the button to the root; the button belongs to the panel when the panel's node is
    // met on the way, however deep it is nested.
    for (Node* n = b; n; n = n->Parent()) own = own || n == panel->node();
    auto* collider = b->GetComponent<TapCollider>();
    if (!own && collider && collider->enabled) return true;
  }
  return false;
}

TEST(OdyseeDayPanel, ShowsTheDayItsHeartsAndGoal) {
  for (int day : {1, 4}) {
    test::Board board({.mode = "odysee", .seed = day, .odyseeDay = day});
    board.Build();
    // Gives the panel time to come to rest before its position is compared with -710 below.
    board.RunSeconds(1.5);
    GameController& gc = *board.gc;
    OdyseeMenuController* panel = DayPanel(gc);
    ASSERT_NE(panel, nullptr) << "every odyssee board opens with its day panel";
    ASSERT_TRUE(gc.odyseeData);
    const OdyseeData data = *gc.odyseeData;
    EXPECT_EQ(data.day, day);
    // The expected text is made of language keys, not translated words: for day 4 the header reads
    // "button.odysee odysee.day 4".
    EXPECT_EQ(panel->headerText->text, "button.odysee odysee.day " + std::to_string(day))
        << "the mode's one name, from the language table";
    EXPECT_EQ(panel->goalText->text, std::to_string(data.goal));
    EXPECT_THAT(test::LightTextOnLightPanels(*panel->node()), testing::IsEmpty());
    EXPECT_EQ(panel->okButtonText->text, "button.embark");
    ASSERT_EQ(panel->heartIcons.size(), 3u);
    // Hearts fill from the left: with a health of 2, icons 0 and 1 are full and icon 2 is empty.
    // There are three icons whatever the day's health.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(panel->heartIcons[static_cast<size_t>(i)]->spriteName,
                i < data.health ? "heartFull" : "heartEmpty")
          << "day " << day << " heart " << i;
    EXPECT_FLOAT_EQ(panel->node()->localPosition.y, -710.0f);
    EXPECT_FALSE(AnyBoardButtonEnabled(gc, panel)) << "the board waits under the panel";
    EXPECT_TRUE(panel->okButton.collider->enabled);
    // A finger on an enemy under the panel or its dimmed board reaches the panel, not the enemy.
    auto tapped = [&gc](const Unit* u) {
      // A hit on the unit's tile counts as much as one on the unit, since the two share the spot
      // and either would let the tap through to the board.
      const Vec3 at = u->node()->WorldPosition();
      Node* hit = FindTapTarget(*gc.gameAnchor->Root(), Vec2{at.x, at.y}).node;
      return hit == u->node() || hit == gc.GetTile(u)->node();
    };
    int enemies = 0;
    for (const Unit* u : gc.units) {
      if (!u->isEnemy) continue;
      ++enemies;
      EXPECT_FALSE(tapped(u)) << "enemy at " << u->x << "," << u->y;
    }
    // Without an enemy on the board the loop above would have checked nothing and still passed.
    ASSERT_GT(enemies, 0);

    panel->okButton.collider->onTap();
    EXPECT_TRUE(AnyBoardButtonEnabled(gc, panel));
    // Taken before the board runs on, because the panel goes back to the pool meanwhile;
    // afterwards the pointer serves just to ask the pool about it.
    Node* node = panel->node();
    board.RunSeconds(0.8);
    EXPECT_FALSE(board.engine.pool.IsSpawned(node)) << "the panel is gone after it slid away";
    for (const Unit* u : gc.units) {
      if (u->isEnemy) {
        EXPECT_TRUE(tapped(u)) << "enemy at " << u->x << "," << u->y;
      }
    }
  }
}

TEST(OdyseeDay, GoalMetSubmitsTheNewDayShortOfItSubmitsNothing) {
  struct Case {
    int chain;
    int dayAfter;
  };
  // The two cases differ in the best chain alone. A chain of 3 leaves day 4 as it is; a chain of 4
  // meets the goal and moves the preference, the submitted score and the board's own data to day
  // 5.
  for (const Case c : {Case{3, 4}, Case{4, 5}}) {
    test::ManualBoard board({}, "odysee");
    board.engine().prefs.SetInt("odyseeLevel", 4);
    GameController& gc = board.gc();
    board.PlaceHero(2, 2);
    board.scene().level->exit = board.At(7, 8);
    gc.odyseeData = OdyseeData{4, 2, 4};
    gc.maxChainedKill = c.chain;
    // Puts a known value in the pending score first, so that finding -1 after the turn proves
    // nothing was submitted over it, not even by the case before.
    GameServiceManager::Instance().SubmitScore(-1, "scoreOdyssee");
    ASSERT_TRUE(board.StartTurns());
    board.EndHeroTurn();
    ASSERT_TRUE(board.RunToHeroTurn(3000));
    EXPECT_EQ(board.engine().prefs.GetInt("odyseeLevel"), c.dayAfter) << c.chain;
    EXPECT_EQ(GameServiceManager::Instance().PendingScore("scoreOdyssee"), c.dayAfter == 5 ? 5 : -1)
        << "one short of the goal submits no score";
    EXPECT_EQ(gc.odyseeData->day, c.dayAfter);
  }
}

TEST(OdyseeDayPanel, QuittingKeepsTheBoardToResume) {
  HeadlessGame game;
  std::string error;
  ASSERT_TRUE(game.StartNew({.mode = "odysee", .day = 3}, error)) << error;
  Engine& engine = game.engine();
  LoadManager& loader = LoadManager::Instance();
  // The close button leads to MainScene, so the scenes are registered with the loader before it is
  // pressed.
  RegisterGameScenes(loader);
  OdyseeMenuController* panel = DayPanel(game.gc());
  ASSERT_NE(panel, nullptr);
  // Kept from before the panel is closed; the same text has to be there once the menu is reached,
  // so quitting neither drops the board nor saves over it.
  const std::optional<std::string> saved = PersistentDataManager::Instance().GetSaveGame("odysee");
  ASSERT_TRUE(saved) << "the day's board saved at its first turn";
  panel->closeButton.collider->onTap();
  // Looked up right after the tap, before the engine runs another frame: the cover has to be there
  // at full opacity from the start, not fade in.
  Node* cover = game.scene().root->Find("fullScreenOverlay");
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->GetComponent<SpriteRenderer>()->color, Color::Bytes(16, 10, 8, 255));
  auto inMenu = [&] { return loader.GetCurrentScene() == "MainScene"; };
  ASSERT_TRUE(engine.RunUntil(inMenu, 200));
  EXPECT_EQ(PersistentDataManager::Instance().GetSaveGame("odysee"), saved);
}

TEST(DepthTransition, ExpertDepthNineClimbsFromSkullTwoToThree) {
  test::ManualBoard board({}, "expert");
  LevelTransitionController* t = board.gc().levelTransitionController;
  ASSERT_NE(t, nullptr);
  t->Setup();
  EXPECT_EQ(t->overlay->color.a, 0.0f);
  EXPECT_EQ(t->fleeceIcon->spriteName, "iconApple");
  LogCapture log;
  // The coroutine's first part runs inside StartCoroutine, so the log line, the icons and the bar
  // are checked before any frame has passed.
  t->StartCoroutine(t->CoToggleTransitionUI(true, 9));
  EXPECT_TRUE(log.Contains("Transition from index 2 to 3"));
  // The skulls still show the state before the climb: 0 to 2 are gold, 3 and up are not yet.
  for (int i = 0; i < LevelTransitionController::kDepthCount; ++i)
    EXPECT_EQ(t->levelIcons[static_cast<size_t>(i)]->spriteName,
              i <= 2 ? "skullGold" : "skullNormal")
        << i;
  // The bar grows by 130 for each index: 2 gives 260 here, 3 gives 390 after the climb, and 4
  // gives 520 in the test below.
  EXPECT_FLOAT_EQ(t->ProgressBarHeight(), 260.0f);
  Engine& engine = board.engine();
  engine.RunFrames(40);
  EXPECT_FLOAT_EQ(t->overlay->color.a, 1.0f) << "opaque while the next board is built";
  engine.RunFrames(100);  // past the second second: the climb is done
  EXPECT_FLOAT_EQ(t->ProgressBarHeight(), 390.0f);
  EXPECT_FLOAT_EQ(t->keloIcon->node()->localPosition.y, LevelTransitionController::SkullY(3));
  engine.RunFrames(100);
  EXPECT_FLOAT_EQ(t->overlay->color.a, 0.0f) << "hidden again";
}

TEST(DepthTransition, TrophyIconByMode) {
  const std::pair<const char*, const char*> cases[] = {
      {"normal", "iconFleece"}, {"expert", "iconApple"}, {"daily", "iconShield"}};
  for (const auto& [mode, icon] : cases) {
    test::ManualBoard board({}, mode);
    LevelTransitionController* t = board.gc().levelTransitionController;
    // Setup is what picks the icon from the board's mode, so each mode needs a board and a Setup
    // call of its own.
    t->Setup();
    EXPECT_EQ(t->fleeceIcon->spriteName, icon) << mode;
    EXPECT_FLOAT_EQ(LevelTransitionController::CalculateProgressBarHeight(4), 520.0f);
  }
}

}  // namespace
}  // namespace sh
