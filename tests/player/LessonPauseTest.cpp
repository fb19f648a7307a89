// The lesson can be paused from its first note, the pause menu stands above the notes, and
// "Skip lesson" leaves it for good.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/text/Localization.h"
#include "player/TextBubble.h"
#include "player/TutorialArrow.h"
#include "player/TutorialController.h"
#include "player/UIController.h"
#include "services/BackKeyManager.h"
#include "services/PauseMenuController.h"
#include "support/MenuTaps.h"
#include "world/BoardInput.h"
#include "world/GameFlow.h"
#include "world/LoadManager.h"

namespace sh {
namespace {

// Boots the whole game in a fresh engine, runs it until the lesson's first note stands, then opens
// the pause menu by input and checks what the menu allows. Each test, and each pass of the loop
// over the two ways to pause, builds its own FirstStart, so nothing carries over from one to the
// next. Check ready before calling gc(), which dereferences the GameController singleton without a
// test. From there one test compares drawing orders and taps resume, while the other taps quit and
// follows the game back to the main scene.
struct FirstStart {
  FirstStart() {
    engine = std::make_unique<Engine>();
    StartGameFlow(*engine);
    auto firstNote = [] {
      GameController* gc = GameController::Instance;
      return LoadManager::Instance().canLoad && gc && gc->tutorialController &&
             !gc->tutorialController->activeTextBubbles.empty();
    };
    // The comma operator runs 60 more frames only when the note came within 900, and then yields
    // true; on a timeout ready is false.
    ready = engine->RunUntil(firstNote, 900) && (engine->RunFrames(60), true);
  }
  ~FirstStart() { engine.reset(); }
  GameController& gc() { return *GameController::Instance; }
  std::unique_ptr<Engine> engine;
  bool ready = false;
};

// Takes the maximum over bubble texts, bubble backgrounds and arrows, starting from 0, so the
// result is 0 when nothing is shown.
int HighestNoteOrder(GameController& gc) {
  int top = 0;
  for (TextBubble* b : gc.tutorialController->activeTextBubbles)
    top = std::max({top, b->text->sortingOrder, b->bg->sortingOrder});
  for (TutorialArrow* a : gc.tutorialController->activeTutorialArrows)
    top = std::max(top, a->sprite->sortingOrder);
  return top;
}

TEST(LessonPause, FromTheFirstNoteByButtonOrBackKeyAboveTheNotes) {
  for (bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "pause button");
    FirstStart start;
    ASSERT_TRUE(start.ready);
    GameController& gc = start.gc();
    ASSERT_EQ(gc.tutorialController->tutorialStep, 1);
    ASSERT_FALSE(gc.canTap) << "the first note holds the taps";
    if (byBackKey) {
      BackKeyManager::Instance().OnBackReleased();
    } else {
      ASSERT_TRUE(test::TapNode(gc.uiController->restartButton));
    }
    start.engine->RunFrames(90);
    PauseMenuController* pause = PauseMenuController::Shown(gc);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(gc.tutorialController->tutorialStep, 1) << "the tap on pause is not the note's tap";
    EXPECT_GT(pause->bg->sortingOrder, HighestNoteOrder(gc));
    EXPECT_TRUE(test::Tap(pause->resumeButton)) << "the menu's buttons are on top";
  }
}

TEST(LessonPause, SkipLessonMarksItDoneAndGoesToTheMenu) {
  FirstStart start;
  ASSERT_TRUE(start.ready);
  // Cleared first, so the last check can pass only if skipping the lesson set it.
  start.engine->prefs.SetBool("tutorialDone", false);
  GameController& gc = start.gc();
  ASSERT_TRUE(test::TapNode(gc.uiController->restartButton));
  start.engine->RunFrames(90);
  PauseMenuController* pause = PauseMenuController::Shown(gc);
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->quitButton.text->text, UIController::Text("button.skipLesson"));
  ASSERT_TRUE(test::Tap(pause->quitButton));
  // The scene name alone is not enough: canLoad must be true as well before the wait ends.
  auto onMenu = [] {
    return LoadManager::Instance().GetCurrentScene() == "MainScene" &&
           LoadManager::Instance().canLoad;
  };
  ASSERT_TRUE(start.engine->RunUntil(onMenu, 600));
  EXPECT_TRUE(start.engine->prefs.GetBool("tutorialDone", false));
}

}  // namespace
}  // namespace sh
