#pragma once
// The obstructor: puts a barrel on the cell beside it facing the hero and shoves it
// toward the hero; a rolling barrel stuns what it hits.

#include <optional>

#include "board/Unit.h"
#include "enemies/AttackBehavior.h"
#include "platform/engine/Routine.h"

namespace sh {

class ObstructorBehavior final : public AttackBehavior {
 public:
  bool CheckIfCanSeePlayer() const;
  // The cell beside the obstructor in `dir` is free floor.
  bool CanObstructInDirection(Unit::MoveDir dir) const;
  Routine CoObstruct(Unit::MoveDir dir);
  Routine CoIdle();

  bool CanAttack() const override { return CheckIfCanSeePlayer(); }
  void Attack() override;

 private:
  // The side to obstruct on, when the obstructor may obstruct now.
  std::optional<Unit::MoveDir> ObstructDirection() const;
};

}  // namespace sh
