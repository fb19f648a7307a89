#pragma once
// The hero's own component: its leap and throw, facing and health.

#include <string>

#include "board/Unit.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

class Tile;
class GameController;

class Player final : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* GC = nullptr;

  // Leaps onto a cell two steps away; every second leap stuns the eight cells around
  // the landing. Ends the turn unless the landing gives way under the hero.
  Routine CoLeap(Tile* tileToLeapOn);
  // Throws the shield `power` cells in `dir`, or pushes the unit right in front.
  Routine CoThrow(Unit::MoveDir dir, int power);
  // "right" faces right; anything else faces left.
  void Turn(const std::string& dir);

  // The one place the hero loses health; `attacker` decides the death type.
  void RemoveHealth(int amount, Unit* attacker);

 private:
  GameController* Board() const;
};

}  // namespace sh
