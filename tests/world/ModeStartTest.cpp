// A board started by its mode (the command line's --mode) is a run like any other: saved at
// every hero turn, left through the pause menu to the main menu, and resumable from there.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "services/BackKeyManager.h"
#include "services/PauseMenuController.h"
#include "support/MenuTaps.h"
#include "world/ContinueMenuController.h"
#include "world/GameFlow.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

// The name alone does not settle it: canLoad has to be up as well, so a wait built on this does
// not end while the right scene is current but the loader still reports that it cannot load.
bool InScene(const char* name) {
  return LoadManager::Instance().GetCurrentScene() == name && LoadManager::Instance().canLoad;
}

TEST(ModeStart, SkipsOnlyTheMenuAndQuitsToItWithTheRunSaved) {
  // The first pass leaves tutorialDone false, the state in which the lesson could take the place
  // of the mode asked for; Mode() has to be "expert" in both passes.
  for (bool firstStart : {true, false}) {
    SCOPED_TRACE(firstStart ? "first start" : "later start");
    auto engine = std::make_unique<Engine>();
    engine->prefs.SetBool("tutorialDone", !firstStart);
    engine->prefs.SetString("gameMode", "expert");
    StartGameFlow(*engine, true);
    // The null test on Instance comes before the two flags are read, since this is polled from the
    // first frames on, when there may be no board yet.
    auto heroTurn = [] {
      GameController* gc = GameController::Instance;
      return InScene("GameScene") && gc && gc->isPlayerTurn && gc->canTap;
    };
    ASSERT_TRUE(engine->RunUntil(heroTurn, 1200));
    EXPECT_EQ(GameController::Instance->Mode(), "expert") << "not the first start's lesson";
    EXPECT_TRUE(PersistentDataManager::Instance().GetSaveGame("expert")) << "saved at its turn";

    // The released back key is what opens the pause menu here. It gets 90 frames before it is
    // looked up and its quit button tapped.
    BackKeyManager::Instance().OnBackReleased();
    engine->RunFrames(90);
    PauseMenuController* pause = PauseMenuController::Shown(*GameController::Instance);
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(test::Tap(pause->quitButton));
    auto onMenu = [] { return InScene("MainScene"); };
    ASSERT_TRUE(engine->RunUntil(onMenu, 600)) << "quit lands on the main menu";
    engine->RunFrames(200);

    auto* menu = LoadManager::Instance().CurrentSceneRoot()->GetComponent<MainController>();
    // The saved expert run makes this tap bring up the continue question under mainAnchor instead
    // of going straight into a new board.
    ASSERT_TRUE(test::Tap(menu->expertButton));
    auto* ask = menu->mainAnchor->GetComponentInChildren<ContinueMenuController>();
    ASSERT_NE(ask, nullptr) << "the run can be continued";
    engine.reset();
  }
}

}  // namespace
}  // namespace sh
