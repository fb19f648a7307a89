#pragma once
// Minotaur and a mimic with horns: charges along the hero's row or column, up to
// 10 cells, through other units; the movement hands its power on at the first one.

#include "board/Unit.h"
#include "enemies/AttackBehavior.h"
#include "platform/engine/Routine.h"

namespace sh {

class RamBehavior final : public AttackBehavior {
 public:
  bool CheckIfCanRamPlayer() const;
  Routine CoCheckWithHowMuchPowerUnitCanRam(Unit::MoveDir ramDir);

  bool CanAttack() const override { return CheckIfCanRamPlayer(); }
  void Attack() override;
};

}  // namespace sh
