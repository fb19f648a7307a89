#pragma once
// Moves its unit cell by cell in one direction and resolves what it meets.

#include "platform/Node.h"
#include "platform/Routine.h"

namespace sh {

class Unit;
class GameController;

class MoveUnit : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* GC = nullptr;
  bool movementContinues = false;
};

}  // namespace sh
