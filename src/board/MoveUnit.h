#pragma once
// Moves its unit cell by cell in one direction and resolves what it meets:
// floor, lava, runes, walls and spiked faces, the board's edge, other units.

#include <cstdint>

#include "board/Tile.h"
#include "board/Unit.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

class GameController;
class SpikeWall;

class MoveUnit : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* GC = nullptr;
  bool movementContinues = false;
  // Counts the movements started on this unit, so that a push can tell whether
  // someone else has moved its pusher on since (and now owns its busy flag).
  uint32_t movementsStarted = 0;

  // Starts CoMove as a routine of this component. `sPower` 99: this movement starts the chain.
  void Move(Unit::MoveDir dir, int power, int sPower);
  // Callers set the unit busy first; the movement, or whatever it hands over to, clears it.
  Routine CoMove(Unit::MoveDir dir, int power, int sPower);

 private:
  GameController& Board() const;

  // The checks of one step. The cell-type check returns false when the unit
  // stepped on and may go on; every other outcome ends this movement.
  void CheckEndOfBoard();
  bool CheckTileType(Tile* next, Unit::MoveDir dir, int i);
  void CheckNextTileForUnit(Tile* next, Unit::MoveDir dir, int i, int startingPower);

  void HitSpikedFace(Tile* wall, SpikeWall& spikes, Unit::MoveDir face);
  void BumpWall();
  void Land();
  void HookImpact();

  void PassBy(Unit* other, Unit::MoveDir dir, int i, int startingPower);
  void CatchShield(Unit* hero);
  void MeetShield(Unit* other);

  void TutorialAfterLanding();
  void TutorialAfterMovement();

  Routine CoRuneRedirect(Tile* rune, Unit::MoveDir dir, int power);
  Routine CoAfterPassBy(Unit* other, Unit::MoveDir dir, int power, int startingPower);
  Routine CoReleaseAfterPickup();
};

}  // namespace sh
