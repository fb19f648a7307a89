#pragma once
// Plays the hero's action ahead on a look-ahead copy of the live board and reads what it did:
// the preview is the game itself, not a second telling of the rules. The copy stops when the
// hero's action has resolved, before the enemies' turn.

#include <optional>
#include <string>

#include "player/ActionPreview.h"
#include "sim/BoardCopy.h"

namespace sh {

class Engine;

class ActionPreviewer {
 public:
  // Nothing (with `error`) when the board is not at a hero turn, the mode has no look-ahead (the
  // lesson) or the action does not offer the cell. `live` is the board in play on `liveEngine`,
  // which is the engine in use when called and again after.
  std::optional<ActionPreview> Preview(GameController& live, Engine& liveEngine,
                                       GameController::ActiveAction action, int x, int y,
                                       std::string& error);

  // The action the simulator names for a button (idle for the enemies' own actions).
  static std::optional<SimAction> SimActionOf(GameController::ActiveAction action);

 private:
  BoardCopy copy_;
};

}  // namespace sh
