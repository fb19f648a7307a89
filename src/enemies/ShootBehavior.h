#pragma once
// Centaur and a mimic with its bow: shoots along the hero's row or column, up to
// 10 cells, when no wall or obstacle stands between; otherwise it moves.

#include "board/Unit.h"
#include "enemies/AttackBehavior.h"
#include "platform/engine/Routine.h"

namespace sh {

class ShootBehavior final : public AttackBehavior {
 public:
  // The pooled object the shot flies as.
  static constexpr const char* kProjectilePrefab = "Projectile";

  bool CheckIfCanShootPlayer() const;
  Routine CoShootProjectile(Unit::MoveDir shootDir);

  bool CanAttack() const override { return CheckIfCanShootPlayer(); }
  void Attack() override;

 protected:
  void OnRemoved() override;

 private:
  Node* projectile_ = nullptr;
};

}  // namespace sh
