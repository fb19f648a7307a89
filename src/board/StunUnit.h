#pragma once
// Stuns and un-stuns its unit.

#include <cstdint>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

class Unit;

class StunUnit : public TransientComponent {
 public:
  int32_t stunTimer = 0;
  Node* stunLoopPart = nullptr;

  // true stuns, false ends a stun. Runs in one step, then waits a frame.
  Routine CoToggleStun(Unit* unitToStun, bool stunned);
};

}  // namespace sh
