// Placeholder so the tree links while the movement rules are written.
#include "board/MoveUnit.h"

#include "board/Unit.h"

namespace sh {

void MoveUnit::Move(Unit::MoveDir dir, int power, int sPower) {
  StartCoroutine(CoMove(dir, power, sPower));
}

Routine MoveUnit::CoMove(Unit::MoveDir /*dir*/, int /*power*/, int /*sPower*/) {
  unit->isBusy(false);
  co_return;
}

}  // namespace sh
