#pragma once
// Satyr and a mimic with a hook: throws the hero's own kind of hook along a clear
// row or column and pulls the hero past itself until something stops it.

#include "board/Unit.h"
#include "enemies/AttackBehavior.h"
#include "platform/engine/Routine.h"

namespace sh {

class HookBehavior final : public AttackBehavior {
 public:
  // A caught hero slides on until something stops it.
  static constexpr int kPullPower = 99;

  bool CheckIfCanHookPlayer() const;
  Routine CoHookTarget(Unit::MoveDir hookDir);

  bool CanAttack() const override { return CheckIfCanHookPlayer(); }
  void Attack() override;
};

}  // namespace sh
