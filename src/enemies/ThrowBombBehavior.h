#pragma once
// Gator and a mimic with bombs: drops a two-turn bomb on a free floor cell next to
// a hero within throwing range, then keeps away from it until it is gone.

#include <vector>

#include "enemies/AttackBehavior.h"
#include "platform/engine/Routine.h"

namespace sh {

class Tile;

class ThrowBombBehavior final : public AttackBehavior {
 public:
  static constexpr int kFuse = 2;

  // Free floor cells right, left, up and down of the hero.
  std::vector<Tile*> GetTargetTiles() const;
  bool CheckIfCanBombPlayer() const;
  Routine CoThrowBombAtTile(Tile* tileToThrowAt);

  bool CanAttack() const override { return CheckIfCanBombPlayer(); }
  void Attack() override;
};

}  // namespace sh
