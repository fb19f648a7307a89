#pragma once
// The lesson's step checks inside the hero's actions and the action bar: the
// lesson's script decides what each step shows, these decide what it allows.

#include "board/GameController.h"
#include "player/TutorialController.h"

namespace sh::tutorial {

inline bool Active(const GameController* gc) { return gc && gc->IsMode("tutorial"); }

// The current lesson step; 0 outside the lesson.
inline int Step(const GameController* gc) {
  if (!Active(gc) || !gc->tutorialController) return 0;
  return gc->tutorialController->tutorialStep;
}

// Takes the step's bubbles and arrows away.
inline void ClearHints(GameController* gc) {
  if (!gc || !gc->tutorialController) return;
  gc->tutorialController->RemoveAllTextBubbles();
  gc->tutorialController->RemoveAllTutorialArrows();
}

// Moves the lesson on to `step` and runs it.
inline void GoTo(GameController* gc, int step) {
  TutorialController* lesson = gc ? gc->tutorialController : nullptr;
  if (!lesson) return;
  lesson->tutorialStep = step;
  lesson->RunStep();
}

// The step lets the hero act again.
inline void AllowTaps(GameController* gc) {
  if (gc && gc->tutorialController) gc->tutorialController->AllowTaps(true);
}

// The step holds the hero's taps.
inline void BlockTaps(GameController* gc) {
  if (gc && gc->tutorialController) gc->tutorialController->AllowTaps(false);
}

}  // namespace sh::tutorial
