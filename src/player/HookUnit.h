#pragma once
// Throws a hook along a line (hero and satyr alike): what it catches is pulled
// in, or holds fast and the thrower flies to it.

#include "board/Unit.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

class Tile;
class GameController;

class HookUnit : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* GC = nullptr;
  bool moveHookToTargetDone = true;  // false while the hook flies out
  bool moveHookToOwnerDone = true;   // false from its arrival until it is back

  // `power`: distance to the target square; `targetTile`, when given, replaces it.
  // `pullPower`: cells a caught unit is pulled (99: until something stops it).
  Routine CoHook(Unit::MoveDir dir, int power, Unit* hookingUnit, Tile* targetTile, int pullPower);
  // The hook and its rope out to the target and back; `moveByHook` keeps the hook
  // where it caught while the thrower flies to it.
  Routine CoMoveHookToTarget(Unit::MoveDir dir, int power, Unit* hookingUnit, bool moveByHook);

 protected:
  void OnRemoved() override;

 private:
  GameController* Board() const;
  Node* hookObject_ = nullptr;
};

}  // namespace sh
