#pragma once
// Moves its unit cell by cell in one direction and resolves what it meets:
// floor, lava, runes, walls and spiked faces, the board's edge, other units.

#include "board/Tile.h"
#include "board/Unit.h"
#include "platform/Node.h"
#include "platform/Routine.h"

namespace sh {

class GameController;

class MoveUnit : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* GC = nullptr;
  bool movementContinues = false;

  // Starts CoMove as a routine of this component. `sPower` 99: this movement starts the chain.
  void Move(Unit::MoveDir dir, int power, int sPower);
  Routine CoMove(Unit::MoveDir dir, int power, int sPower);
};

}  // namespace sh
