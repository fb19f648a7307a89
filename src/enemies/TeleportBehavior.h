#pragma once
// Medusa and a mimic with the gaze: swaps places with a hero it can see; over lava
// that drowns the hero.

#include "enemies/AttackBehavior.h"
#include "platform/engine/Routine.h"

namespace sh {

class TeleportBehavior final : public AttackBehavior {
 public:
  bool CheckIfCanTeleportPlayer() const;
  Routine CoTeleport(Unit* target);

  bool CanAttack() const override { return CheckIfCanTeleportPlayer(); }
  void Attack() override;
};

}  // namespace sh
