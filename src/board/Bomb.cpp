#include "board/Bomb.h"

#include "board/Unit.h"
#include "platform/Log.h"

namespace sh {

void Bomb::UpdateTimer() {
  unit->canAct = false;
  unit->isBusy(true);
  int fuse = bombTimer;
  --bombTimer;
  if (fuse >= 2) {
    unit->sprite->spriteName = "bomb1";
    unit->isBusy(false);
    return;
  }
  // The blast arrives with the board hazards; a bomb must never hold the turn.
  Log::Error("Bomb blast is not available yet: {0}", unit->node()->name);
  unit->isBusy(false);
}

}  // namespace sh
