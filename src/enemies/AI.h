#pragma once
// The decision component of every enemy: can it attack from here, attack, or move.

#include <cstdint>

#include "board/Unit.h"
#include "platform/Node.h"
#include "platform/Routine.h"

namespace sh {

class GameController;

struct Location {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Location&) const = default;
};

class AI : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* gc = nullptr;
  Unit::AbilityType nextAbilityType = Unit::AbilityType::meele;
  int32_t abilityCounter = 0;

  bool CheckIfUnitCanAttack(bool canSetAbility) const;
  void Attack();
  void Move();
  void UpdateMimicAbilityType();

  // The step routine: moves the unit one cell toward `unitToMoveTo`.
  Routine CoMoveTo(Unit* unitToMoveTo);
  Location GetSmartMoveLocation(Unit* target) const;
};

}  // namespace sh
