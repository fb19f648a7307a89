#pragma once
// Pushes the unit in front when its unit runs into it, and answers whether a
// line of units can give way.

#include "board/Unit.h"
#include "platform/Node.h"
#include "platform/Routine.h"

namespace sh {

class GameController;

class PushUnit : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* GC = nullptr;
  Unit* lastUnitInPushChain = nullptr;
  Unit* lastUnitBeforeBlocker = nullptr;

  // Runs on the pushed unit's component; answers through the asker's reply slot
  // (`waitingFoResponse`, `canBePushed`).
  Routine CoCheckIfUnitIsPushable(Unit::MoveDir pushDir, Unit* unitWhoShouldBePushed,
                                  Unit* pushingUnit, Unit* unitWhoAsked);
  // Runs on the pusher's component.
  Routine CoPushUnit(Unit::MoveDir dir, Unit* pushingUnit, Unit* unitToPush, int pushPower,
                     int startingPower);
  bool IsStillBusy(const Unit* unitToPush, const Unit* pushingUnit) const;
};

}  // namespace sh
