// The back key on the main menu's panels acts on what the player sees, never on a control
// hidden under it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/HitTest.h"
#include "services/BackKeyManager.h"
#include "services/MenuController.h"
#include "services/QuitMenuController.h"
#include "support/MenuTaps.h"
#include "world/ContinueMenuController.h"
#include "world/GameFlow.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

// Boots the whole game flow and brings it to the main menu. A test must check ready before calling
// menu(), which dereferences the current scene's root.
struct MenuFlow {
  MenuFlow() {
    engine = std::make_unique<Engine>();
    // Set before the flow starts, so the flow sees the tutorial as done from its first step.
    engine->prefs.SetBool("tutorialDone", true);
    StartGameFlow(*engine);
    auto onMenu = [] {
      return LoadManager::Instance().GetCurrentScene() == "MainScene" &&
             LoadManager::Instance().canLoad;
    };
    // The menu gets 200 more frames once the scene can load; the comma makes the result true after
    // them, while a timeout skips them and leaves ready false.
    ready = engine->RunUntil(onMenu, 600) && (engine->RunFrames(200), true);
  }
  ~MenuFlow() { engine.reset(); }
  MainController* menu() {
    return LoadManager::Instance().CurrentSceneRoot()->GetComponent<MainController>();
  }
  std::unique_ptr<Engine> engine;
  bool ready = false;
};

// Opens the continue question over a saved run, releases the back key, and checks that just the
// question closed: no quit menu, no quit request, the run still saved, and the menu usable.
TEST(BackKeyOnPanels, ContinueQuestionGoesAwayKeepingTheRunAndArmsNothing) {
  MenuFlow flow;
  ASSERT_TRUE(flow.ready);
  // The run is saved under the mode whose button is tapped next, which is what makes the tap ask
  // instead of starting a game.
  PersistentDataManager::Instance().SaveGameState("normal board", "normal");
  MainController* menu = flow.menu();
  ASSERT_TRUE(test::Tap(menu->normalButton));
  flow.engine->RunFrames(40);
  auto* ask = menu->mainAnchor->GetComponentInChildren<ContinueMenuController>();
  ASSERT_NE(ask, nullptr);
  // The question's Yes is freed with it: only the place where it stood is kept.
  const Vec3 yesAt = ask->yesButton.node->WorldPosition();

  BackKeyManager::Instance().OnBackReleased();
  flow.engine->RunFrames(60);
  EXPECT_EQ(FindOpenMenu<QuitMenuController>(), nullptr) << "no quit question under the panel";
  EXPECT_EQ(menu->mainAnchor->GetComponentInChildren<ContinueMenuController>(), nullptr)
      << "the question went away";
  const TapHit there = FindTapTarget(*flow.engine->sceneRoot, Vec2{yesAt.x, yesAt.y});
  // The hit may be a child node, so the walk climbs through the parents to find a question
  // anywhere above it. With no hit the loop has nothing to check.
  for (const Node* n = there.node; n; n = n->Parent())
    EXPECT_EQ(n->GetComponent<ContinueMenuController>(), nullptr)
        << "nothing of the question answers where its Yes stood";
  EXPECT_FALSE(flow.engine->platform.quitRequested);
  EXPECT_EQ(PersistentDataManager::Instance().GetSaveGame("normal"), "normal board")
      << "the back key drops no run";
  EXPECT_EQ(LoadManager::Instance().GetCurrentScene(), "MainScene");
  EXPECT_TRUE(test::Tap(menu->normalButton)) << "the menu takes taps again";
}

// Asks for the quit menu directly while the continue question is open, so the refusal is tested in
// Display itself and not in the back key's handling.
TEST(BackKeyOnPanels, NoMenuOpensUnderAnOpenPanel) {
  MenuFlow flow;
  ASSERT_TRUE(flow.ready);
  PersistentDataManager::Instance().SaveGameState("expert board", "expert");
  MainController* menu = flow.menu();
  ASSERT_TRUE(test::Tap(menu->expertButton));
  flow.engine->RunFrames(40);
  auto* ask = menu->mainAnchor->GetComponentInChildren<ContinueMenuController>();
  ASSERT_NE(ask, nullptr);
  QuitMenuController::Display(menu->mainAnchor);
  // The frames give a menu time to appear, so finding none means it was refused and not merely
  // late.
  flow.engine->RunFrames(40);
  EXPECT_EQ(FindOpenMenu<QuitMenuController>(), nullptr);
  EXPECT_TRUE(test::Tap(ask->yesButton)) << "the question's own buttons still answer";
  auto inGame = [] {
    return LoadManager::Instance().GetCurrentScene() == "GameScene" &&
           LoadManager::Instance().canLoad;
  };
  // Reaching the game scene shows that the Yes tap was acted on, not just that something took it.
  EXPECT_TRUE(flow.engine->RunUntil(inGame, 600));
  EXPECT_FALSE(flow.engine->platform.quitRequested);
}

}  // namespace
}  // namespace sh
