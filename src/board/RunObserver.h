#pragma once
// Watches runs from outside the rules (the window records each run as a replay). The board
// calls it at the points where a run begins, where the hero acts, retries and where a run ends.

#include <string>

#include "board/GameController.h"

namespace sh {

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // A run begins on `gc`: a new one (`start` null) or a stored one resumed from `start`, the
  // saved-board text. Called before the board draws anything from the engine random.
  virtual void OnRunStart(GameController& gc, const std::string* start) = 0;
  // The hero's tap on (x, y) started `action`.
  virtual void OnHeroAction(GameController& gc, GameController::ActiveAction action, int x,
                            int y) = 0;
  // The player took the retry offer after a death.
  virtual void OnRetry(GameController& gc) = 0;
  // The player gave the daily run up from the pause menu; OnRunEnd follows.
  virtual void OnAbandon(GameController&) {}
  // The run (or, in the odyssee, this attempt at the day) is over.
  virtual void OnRunEnd(GameController& gc, bool win) = 0;
};

}  // namespace sh
