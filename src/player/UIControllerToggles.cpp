// The action choices on the action bar, with the lesson's step rules.
#include "board/AnimationController.h"
#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "player/InteractionController.h"
#include "player/TutorialSteps.h"
#include "player/UIController.h"

namespace sh {

namespace {
using A = GameController::ActiveAction;
using PA = AnimationController::PlayerAnimation;

void Pose(GameController* gc, PA anim) {
  if (gc->player && gc->player->animationController)
    gc->player->animationController->PlayPlayer(anim);
}

void Sound(const char* name) { Engine::Instance().audio().Play(name); }
}  // namespace

bool UIController::CanChoose() const { return GC && GC->canTap && !GC->isPause; }

void UIController::LeaveLeap() {
  if (GC->activeAction != A::leap) return;
  // In that lesson step the leap cells stay on show while the other buttons are tried.
  if (tutorial::Step(GC) == 22) return;
  if (GC->interactionController) GC->interactionController->ToggleLeapPositions(false);
}

void UIController::ChooseShield(bool alwaysPose) {
  if (!GC->player || !GC->player->hasShield || GC->activeAction == A::shield) return;
  LeaveLeap();
  const A previous = GC->activeAction;
  GC->activeAction = A::shield;
  ToggleActiveButton();
  // Coming from the throw the hero already holds the shield up.
  if (alwaysPose || previous != A::throwShield) Pose(GC, PA::shield);
  Sound("drawShield");
  if (GC->interactionController) GC->interactionController->ToggleBashPositions(true);
}

void UIController::ToggleShield() {
  if (!CanChoose()) return;
  if (tutorial::Active(GC)) {
    const int step = tutorial::Step(GC);
    if (step == 29) return;
    if (step == 2) {
      tutorial::GoTo(GC, 3);
      ChooseShield(false);
      return;
    }
    ChooseShield(step == 18 || step == 19 || step == 23 || step == 26);
    return;
  }
  ChooseShield(false);
}

void UIController::ToggleHook() {
  if (!CanChoose() || GC->activeAction == A::hook) return;
  const int step = tutorial::Step(GC);
  if (step == 25 || step == 29) return;
  LeaveLeap();
  if (step == 12) {
    // The lesson shows the button first and the targets in its next step.
    tutorial::BlockTaps(GC);
    if (GC->tutorialController) GC->tutorialController->RemoveAllTextBubbles();
    tutorial::GoTo(GC, 13);
    GC->activeAction = A::hook;
    ToggleActiveButton();
    Pose(GC, PA::hook);
    Sound("drawHook");
    return;
  }
  GC->activeAction = A::hook;
  ToggleActiveButton();
  Pose(GC, PA::hook);
  Sound("drawHook");
  if (GC->interactionController) GC->interactionController->ToggleHookPositions(true);
}

void UIController::ChooseThrow() {
  if (!GC->player || !GC->player->hasShield || GC->activeAction == A::throwShield) return;
  LeaveLeap();
  const A previous = GC->activeAction;
  GC->activeAction = A::throwShield;
  ToggleActiveButton();
  if (previous != A::shield) Pose(GC, PA::shield);
  Sound("drawShield");
  if (GC->interactionController) GC->interactionController->ToggleThrowPositions(true);
}

void UIController::ToggleThrow() {
  if (!CanChoose()) return;
  if (tutorial::Active(GC)) {
    const int step = tutorial::Step(GC);
    if (step == 28) {
      tutorial::ClearHints(GC);
      tutorial::GoTo(GC, 29);
    } else if (step != 29) {
      return;
    }
  }
  ChooseThrow();
}

void UIController::ToggleDash() {
  if (!CanChoose() || tutorial::Active(GC)) return;
  // The dash stands in for the shield: with the shield in hand it would leave the
  // hero dashing (never pushing) until a pickup that cannot come.
  if (!GC->player || GC->player->hasShield || GC->activeAction == A::dash) return;
  LeaveLeap();
  GC->activeAction = A::dash;
  ToggleActiveButton();
  Pose(GC, PA::idle);
  if (GC->interactionController) GC->interactionController->ToggleDashPositions(true);
}

void UIController::ChooseLeap() {
  if (GC->activeAction == A::leap) return;
  GC->activeAction = A::leap;
  if (GC->interactionController) GC->interactionController->ToggleLeapPositions(true);
  ToggleActiveButton();
  Pose(GC, PA::leap);
  Sound("leap");
}

void UIController::ToggleLeap() {
  if (!CanChoose()) return;
  if (tutorial::Active(GC)) {
    const int step = tutorial::Step(GC);
    if (step == 20) {
      tutorial::BlockTaps(GC);
      if (GC->tutorialController) GC->tutorialController->RemoveAllTextBubbles();
      tutorial::GoTo(GC, 21);
    } else if (step != 22 && step != 26) {
      return;
    }
  }
  ChooseLeap();
}

}  // namespace sh
