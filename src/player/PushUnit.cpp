// Placeholder so the tree links while the push rules are written.
#include "player/PushUnit.h"

namespace sh {

Routine PushUnit::CoCheckIfUnitIsPushable(Unit::MoveDir, Unit*, Unit*, Unit* unitWhoAsked) {
  unitWhoAsked->canBePushed = false;
  unitWhoAsked->waitingFoResponse = false;
  co_return;
}

Routine PushUnit::CoPushUnit(Unit::MoveDir, Unit* pushingUnit, Unit*, int, int) {
  pushingUnit->isBusy(false);
  co_return;
}

bool PushUnit::IsStillBusy(const Unit* unitToPush, const Unit* pushingUnit) const {
  return unitToPush->isBusy() && unitToPush != pushingUnit->hookedBy;
}

}  // namespace sh
