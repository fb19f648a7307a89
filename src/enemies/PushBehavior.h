#pragma once
// The leaper's shove: a hero on any cell right next to it is charged with the
// power of the open line behind the hero.

#include "board/Unit.h"
#include "enemies/AttackBehavior.h"
#include "platform/engine/Routine.h"

namespace sh {

class PushBehavior final : public AttackBehavior {
 public:
  bool CheckIfCanPushPlayer() const;
  Routine CoCheckWithHowMuchPowerUnitCanPush(Unit::MoveDir ramDir);

  bool CanAttack() const override { return CheckIfCanPushPlayer(); }
  void Attack() override;
};

}  // namespace sh
