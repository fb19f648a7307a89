// The lesson's 32 steps: what each shows, and whether it waits for a tap. What
// else moves a step on is reported by the board (see TutorialSteps.h).
#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "player/InteractionController.h"
#include "player/TutorialController.h"
#include "player/UIController.h"

namespace sh {

namespace {
using UT = Unit::UnitType;

constexpr double kPause = 0.5;
// Measured from the button's own position, since ButtonPoint adds it to y.
constexpr float kAboveButton = 350.0f;
// The arrow's tip at the button's top edge, bobbing to its rim but never onto its label.
constexpr float kArrowAboveButton = 100.0f + 49.0f;
// Only its sign counts: TileArrowPoint adds its own fixed 90 for any raise above zero, so 60 here
// would move nothing. Passing 0 leaves the arrow just above the cell.
constexpr float kArrowAboveTile = 50.0f;

// Step 7 looks up "tutorial.step.7"; with no localizer installed that key itself becomes the
// bubble's text.
std::string StepText(int step) {
  return UIController::Text("tutorial.step." + std::to_string(step));
}
}  // namespace

// Plays the step that tutorialStep names. RunStep stops a running copy before starting the next,
// so whatever follows a co_await may never run, and each step has to clear leftovers itself. Steps
// ending in WaitForTap go on through OnTap; the others stay until tutorial::GoTo, or another
// caller of RunStep, starts a new one.
Routine TutorialController::CoNextTutorialStep() {
  // Until WaitForTap sets it again, OnTap ignores every tap, so tapping during the delays cannot
  // skip a step.
  canContinue = false;
  if (!GC) co_return;
  UIController* ui = GC->uiController;
  const int step = tutorialStep;
  const std::string text = StepText(step);
  const Vec3 middle = LessonPoint(0.0f, 0.0f);
  // Offsets from the board's middle with y growing upwards: lower is 640 + 100 and -532 - 350,
  // which gives (740, -882).
  const Vec3 lower = LessonPoint(100.0f, -350.0f);
  const Vec3 upper = LessonPoint(0.0f, 250.0f);
  const Vec3 high = LessonPoint(0.0f, 350.0f);
  const Vec3 top = LessonPoint(0.0f, 550.0f);
  // A bubble over a button keeps the lesson's middle column, or the button's own.
  auto aboveButton = [this, middle](Node* button, bool ownX) {
    // Without a button, ButtonPoint falls back to the board's middle plus the raise, so the bubble
    // is still shown, at (640, -182).
    Vec3 at = ButtonPoint(button, kAboveButton);
    if (!ownX) at.x = middle.x;
    return at;
  };
  // True once taps are open, or when no turn is running, because then there is no hero turn to
  // wait for.
  auto heroReady = [this] { return !GC->IsRunning(GC->NextTurnCoroutine) || GC->canTap; };

  switch (step) {
    case 1:
      AllowTaps(false);
      co_await CoCreateTextBubble(text, middle, kPause);
      WaitForTap();
      break;
    case 2: {
      co_await Wait(kPause);
      Node* button = ui ? ui->shieldButton : nullptr;
      co_await CoCreateTextBubble(text, aboveButton(button, false), 0.0);
      ShowButton(button);
      // There is no WaitForTap in this step, so canContinue stays false and a tap by itself cannot
      // end it; the open taps are for acting.
      AllowTaps(true);
      CreateArrow("down", ButtonPoint(button, kArrowAboveButton));
      break;
    }
    case 3:
      RemoveAllTutorialArrows();
      RemoveAllTextBubbles();
      co_await CoCreateTextBubble(text, lower, kPause);
      break;
    case 4:
      // The note must be read first: its tap opens the hero's taps again.
      AllowTaps(false);
      RemoveAllTextBubbles();
      co_await Wait(kPause);
      co_await CoCreateTextBubble(text, lower, 0.0);
      CreateArrow("down", TileArrowPoint(1, 6, 0.0f));
      // OnTap's case for this step closes the note and opens the hero's taps, but leaves
      // tutorialStep at 4 and the arrow in place. Step 5 takes the arrow away.
      WaitForTap();
      break;
    case 5:
      AllowTaps(false);
      RemoveAllTutorialArrows();
      RemoveAllTextBubbles();
      co_await Wait(kPause);
      // SpawnEnemy returns null when the cell is taken or is not floor; the step shows its note
      // either way.
      SpawnEnemy(UT::enemyMelee, 3, 6);
      co_await CoCreateTextBubble(text, upper, 0.0);
      WaitForTap();
      break;
    case 6:
      RemoveAllTextBubbles();
      co_await Wait(kPause);
      co_await CoCreateTextBubble(text, upper, 0.0);
      CreateArrow("down", TileArrowPoint(4, 6, kArrowAboveTile));
      AllowTaps(true);
      break;
    case 7:
      // Taps close before the waits, so the hero gets no new action while the board fills: the
      // enemies come after 3.0 and 3.5 s, the note after 4.5 s.
      AllowTaps(false);
      RemoveAllTextBubbles();
      RemoveAllTutorialArrows();
      co_await Wait(3.0);
      SpawnEnemy(UT::enemyMelee, 1, 1);
      co_await Wait(0.5);
      SpawnEnemy(UT::enemyMelee, 4, 3);
      co_await Wait(1.0);
      co_await CoCreateTextBubble(text, LessonPoint(150.0f, -600.0f), 0.0);
      WaitForTap();
      break;
    case 8:
      RemoveAllTextBubbles();
      co_await CoCreateTextBubble(text, LessonPoint(150.0f, -600.0f), kPause);
      // This tap does not lead straight to step 9. OnTap opens the taps and calls StartTurn with
      // the hero first, and the number stays 8 until the lesson is moved on.
      WaitForTap();
      break;
    // Both steps only show a note. A tap on 9 takes OnTap's default branch, which adds one to
    // tutorialStep and runs this same code again with the text of step 10.
    case 9:
    case 10:
      co_await Wait(kPause);
      co_await CoCreateTextBubble(text, middle, 0.0);
      AllowTaps(false);
      WaitForTap();
      break;
    case 11:
      RemoveAllTextBubbles();
      co_await Wait(kPause);
      co_await CoCreateTextBubble(text, lower, 0.0);
      CreateArrow("down", TileArrowPoint(3, 1, 0.0f));
      // As in step 8 the tap starts a turn, but isPlayerTurn is left as it is instead of being set
      // to false first.
      WaitForTap();
      break;
    case 12: {
      RemoveAllTutorialArrows();
      Node* button = ui ? ui->hookButton : nullptr;
      // The hook's bubble stands over its own button, not in the middle column as for shield, leap
      // and throw.
      co_await CoCreateTextBubble(text, aboveButton(button, true), 0.0);
      ShowButton(button);
      AllowTaps(true);
      CreateArrow("down", ButtonPoint(button, kArrowAboveButton));
      break;
    }
    case 13:
      RemoveAllTutorialArrows();
      co_await CoCreateTextBubble(text, middle, kPause);
      WaitForTap();
      break;
    case 14:
      co_await Wait(kPause);
      SpawnEnemy(UT::enemyMelee, 8, 1);
      co_await Wait(0.5);
      CreateArrow("down", TileArrowPoint(8, 1, kArrowAboveTile));
      co_await Wait(0.5);
      co_await CoCreateTextBubble(text, middle, 0.0);
      AllowTaps(true);
      if (GC->interactionController) GC->interactionController->ToggleHookPositions(true);
      break;
    case 15:
      AllowTaps(false);
      co_await Wait(3.0);
      SpawnEnemy(UT::enemyMelee, 1, 1);
      co_await CoCreateTextBubble(text, middle, 0.5);
      WaitForTap();
      break;
    case 16:
      RemoveAllTextBubbles();
      co_await Wait(kPause);
      CreateArrow("down", TileArrowPoint(1, 1, kArrowAboveTile));
      co_await CoCreateTextBubble(text, middle, 0.5);
      AllowTaps(true);
      // The hook is chosen for the player, once the hero's turn has opened the buttons.
      co_await WaitUntil(heroReady);
      // canTap is tested again because heroReady also ends the wait when no turn runs; with taps
      // still closed the hook is not chosen.
      if (ui && GC->canTap) ui->ToggleHook();
      break;
    case 17:
      AllowTaps(false);
      co_await Wait(3.0);
      SpawnEnemy(UT::enemyMelee, 9, 0);
      co_await Wait(0.5);
      SpawnEnemy(UT::enemyMelee, 2, 5);
      co_await CoCreateTextBubble(text, middle, 0.5);
      WaitForTap();
      break;
    // The tap on step 17 does not run this: OnTap sets tutorialStep to 18 without RunStep, and the
    // note appears only when the step is started later.
    case 18:
      co_await CoCreateTextBubble(text, middle, kPause);
      WaitForTap();
      break;
    case 19:
      AllowTaps(false);
      RemoveAllTextBubbles();
      co_await Wait(kPause);
      co_await CoCreateTextBubble(text, lower, 0.0);
      CreateArrow("down", TileArrowPoint(8, 4, 0.0f));
      // Handled like step 4: the tap opens the hero's taps and the step number stays.
      WaitForTap();
      break;
    case 20: {
      RemoveAllTextBubbles();
      RemoveAllTutorialArrows();
      Node* button = ui ? ui->leapButton : nullptr;
      co_await CoCreateTextBubble(text, aboveButton(button, false), 0.0);
      ShowButton(button);
      AllowTaps(true);
      CreateArrow("down", ButtonPoint(button, kArrowAboveButton));
      break;
    }
    case 21:
      RemoveAllTextBubbles();
      RemoveAllTutorialArrows();
      AllowTaps(false);
      // Asks for the same place as step 20's bubble, so the new text takes over where the old one
      // stood, unless ClearSpot has to shift it.
      co_await CoCreateTextBubble(text, aboveButton(ui ? ui->leapButton : nullptr, false), 0.0);
      WaitForTap();
      break;
    case 22:
      RemoveAllTextBubbles();
      RemoveAllTutorialArrows();
      co_await Wait(kPause);
      SpawnEnemy(UT::enemyMelee, 8, 7);
      co_await Wait(0.5);
      // Points at the cell next to the new enemy and not at the enemy, hence no raise.
      CreateArrow("down", TileArrowPoint(8, 6, 0.0f));
      AllowTaps(true);
      co_await CoCreateTextBubble(text, high, 0.0);
      break;
    case 23:
      co_await Wait(3.0);
      co_await CoCreateTextBubble(text, high, 0.0);
      CreateArrow("down", TileArrowPoint(8, 9, kArrowAboveTile));
      AllowTaps(true);
      break;
    case 24:
      co_await Wait(2.0);
      AllowTaps(false);
      CreateArrow("down", TileArrowPoint(6, 7, kArrowAboveTile));
      co_await CoCreateTextBubble(text, high, 0.0);
      WaitForTap();
      break;
    case 25:
      AllowTaps(false);
      RemoveAllTextBubbles();
      RemoveAllTutorialArrows();
      co_await Wait(kPause);
      SpawnEnemy(UT::enemyMelee, 7, 7);
      co_await CoCreateTextBubble(text, high, 0.5);
      AllowTaps(true);
      break;
    case 26:
      AllowTaps(false);
      // The removals come after this wait, so hints still on the board stay readable for 3 s more.
      co_await Wait(3.0);
      RemoveAllTextBubbles();
      RemoveAllTutorialArrows();
      co_await CoCreateTextBubble(text, high, 0.0);
      CreateArrow("down", TileArrowPoint(2, 8, kArrowAboveTile));
      // Like steps 4 and 19, the tap only closes the note and lets the hero act; the arrow stays.
      WaitForTap();
      break;
    case 27:
      AllowTaps(false);
      co_await Wait(kPause);
      RemoveAllTextBubbles();
      RemoveAllTutorialArrows();
      co_await CoCreateTextBubble(text, high, 0.0);
      WaitForTap();
      break;
    case 28: {
      RemoveAllTextBubbles();
      RemoveAllTutorialArrows();
      Node* button = ui ? ui->throwButton : nullptr;
      co_await CoCreateTextBubble(text, aboveButton(button, false), 0.0);
      ShowButton(button);
      AllowTaps(true);
      CreateArrow("down", ButtonPoint(button, kArrowAboveButton));
      break;
    }
    case 29:
      AllowTaps(false);
      RemoveAllTextBubbles();
      RemoveAllTutorialArrows();
      co_await Wait(kPause);
      SpawnEnemy(UT::enemyMelee, 2, 5);
      co_await Wait(0.5);
      CreateArrow("down", TileArrowPoint(2, 3, kArrowAboveTile));
      co_await CoCreateTextBubble(text, top, 0.0);
      AllowTaps(true);
      // The throw stays chosen; its cells are marked again now that the wardog stands there.
      if (GC->activeAction == GameController::ActiveAction::throwShield &&
          GC->interactionController)
        GC->interactionController->ToggleThrowPositions(true);
      break;
    case 30:
      AllowTaps(false);
      RemoveAllTextBubbles();
      RemoveAllTutorialArrows();
      co_await CoCreateTextBubble(text, top, kPause);
      AllowTaps(true);
      break;
    case 31:
      AllowTaps(false);
      RemoveAllTextBubbles();
      RemoveAllTutorialArrows();
      co_await CoCreateTextBubble(text, middle, kPause);
      WaitForTap();
      break;
    case kLastStep:
      AllowTaps(false);
      co_await CoCreateTextBubble(text, middle, kPause);
      // The tap that follows ends the lesson: OnTap clears the hints, closes the taps and starts
      // the hero's walk to the exit on the GameController.
      WaitForTap();
      break;
    // An unknown number shows nothing, and with canContinue already false no tap leads on from it.
    default:
      break;
  }
}

}  // namespace sh
