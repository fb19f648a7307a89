/*
 * Charges toward a hero seen along a `ram` line. Attack repeats the look because it needs the
 * direction, and the routine ends by starting the move without waiting for it.
 */
#include "enemies/RamBehavior.h"

#include "board/MoveUnit.h"
#include "enemies/AttackSteps.h"

namespace sh {

namespace {
using EA = AnimationController::EnemyAnimation;
}  // namespace

bool RamBehavior::CheckIfCanRamPlayer() const {
  return LookForHero(*gc, *unit, LineRule::ram).has_value();
}

void RamBehavior::Attack() {
  auto seen = LookForHero(*gc, *unit, LineRule::ram);
  if (!seen || !unit->moveUnit) {
    unit->isBusy(false);
    return;
  }
  StartCoroutine(CoCheckWithHowMuchPowerUnitCanRam(seen->dir));
}

Routine RamBehavior::CoCheckWithHowMuchPowerUnitCanRam(Unit::MoveDir ramDir) {
  FaceAlong(*unit, ramDir, false);
  // Counts on past the hero to the first closed cell: a hero three cells away with two floor cells
  // and a wall behind gives 5.
  const int power = MeasureCharge(*gc, *unit, ramDir);
  co_await Wait(0.5);
  unit->isBusy(true);
  if (unit->unitType != Unit::UnitType::enemyMimic) Pose(*unit, EA::attack);
  co_await Wait(0.2);
  if (Tile* own = gc->GetTile(unit)) gc->SpawnLeapParticle(own->node()->localPosition);
  PlaySound("jumpImpact");
  co_await Wait(0.1);
  ClearHighlights(*gc);
  // The movement clears the ram's busy flag, or hands it on with the push.
  unit->moveUnit->Move(ramDir, power, 99);
}

}  // namespace sh
