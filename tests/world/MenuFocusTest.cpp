// The menus without a pointer: the focus steps between the buttons a finger could press and
// presses the one it is on; buttons under an open panel never take it.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/engine/Engine.h"
#include "world/ContinueMenuController.h"
#include "world/GameFlow.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/MenuFocus.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

TEST(MenuFocus, StepsBetweenTheButtonsAFingerCouldPressAndPressesOne) {
  auto engine = std::make_unique<Engine>();
  engine->prefs.SetBool("tutorialDone", true);
  StartGameFlow(*engine);
  auto onMenu = [] {
    return LoadManager::Instance().GetCurrentScene() == "MainScene" &&
           LoadManager::Instance().canLoad;
  };
  ASSERT_TRUE(engine->RunUntil(onMenu, 600));
  engine->RunFrames(200);
  auto* menu = LoadManager::Instance().CurrentSceneRoot()->GetComponent<MainController>();
  MenuFocus* focus = MenuFocus::For(*engine->sceneRoot);
  EXPECT_FALSE(focus->Shown()) << "hidden until a key or the d-pad asks for it";
  ASSERT_TRUE(focus->Move(0, 1));
  EXPECT_EQ(focus->Focused(), menu->normalButton.node) << "the first press shows the top button";
  EXPECT_TRUE(focus->Shown());
  ASSERT_TRUE(focus->Move(0, 1));
  EXPECT_EQ(focus->Focused(), menu->expertButton.node);
  EXPECT_FALSE(focus->Move(0, -1) && focus->Move(0, -1)) << "nothing above the top button";
  EXPECT_EQ(focus->Focused(), menu->normalButton.node);

  PersistentDataManager::Instance().SaveGameState("normal board", "normal");
  ASSERT_TRUE(focus->Press()) << "pressed as a tap would";
  engine->RunFrames(40);
  auto* ask = menu->mainAnchor->GetComponentInChildren<ContinueMenuController>();
  ASSERT_NE(ask, nullptr);
  // The question covers the menu: only its own buttons take the focus now.
  const std::set<Node*> answers = {ask->yesButton.node, ask->noButton.node};
  EXPECT_EQ(focus->Focused(), nullptr) << "the covered button lost the focus";
  ASSERT_TRUE(focus->Move(0, 1));
  EXPECT_TRUE(answers.count(focus->Focused()));
  focus->Move(1, 0);
  EXPECT_EQ(focus->Focused(), ask->noButton.node);
  focus->Move(-1, 0);
  EXPECT_EQ(focus->Focused(), ask->yesButton.node);
  engine.reset();
}

}  // namespace
}  // namespace sh
