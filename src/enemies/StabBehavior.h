#pragma once
// Wardog, cyclops and a mimic with its blade: strikes a hero standing on a floor
// cell right next to it.

#include <vector>

#include "enemies/AttackBehavior.h"
#include "platform/engine/Routine.h"

namespace sh {

class StabBehavior final : public AttackBehavior {
 public:
  // Units on the floor cells right, left, up and down of the attacker.
  std::vector<Unit*> GetUnitsNextTo() const;
  bool CheckIfCanStabPlayer() const;
  Routine CoAttack();

  bool CanAttack() const override { return CheckIfCanStabPlayer(); }
  void Attack() override;
};

}  // namespace sh
