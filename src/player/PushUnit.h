#pragma once
// Pushes the unit in front when its unit runs into it, and answers whether a
// line of units can give way.

#include "board/Unit.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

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
  // True while the pushed unit is busy, unless it is the unit hooking the pusher.
  bool IsStillBusy(const Unit* unitToPush, const Unit* pushingUnit) const;

 private:
  // The push is over: its pusher is free again, unless another movement took it over
  // or its death has.
  void Release(Unit* pusher, const Unit* waitedOn, bool takenOver);
  // Whether `waiter`, through the pushes it waits on, is waiting on `target`.
  static bool WaitsOn(const Unit* waiter, const Unit* target);

  // After a refused charge: the unit at the far end of the line, or the one
  // pressed against a raised shield, is stunned.
  void StunCrushedUnit();

  // The pushed unit this push waits for, while it waits.
  Unit* waitingOn_ = nullptr;
};

}  // namespace sh
