/*
 * Charges a hero who stands on one of the four cells beside the unit. Attack finds the side again,
 * and its routine marks and measures the line, hands the power to MoveUnit and waits for the busy
 * flag to fall before it picks the last pose.
 */
#include "enemies/PushBehavior.h"

#include <optional>

#include "board/MoveUnit.h"
#include "enemies/AttackSteps.h"

namespace sh {

namespace {
using EA = AnimationController::EnemyAnimation;
using Dir = Unit::MoveDir;

// The type of the tile is not asked, so a hero above lava is found as well.
std::optional<Dir> HeroNextTo(const GameController& gc, const Unit& leaper) {
  if (!gc.player || gc.player->isDead) return std::nullopt;
  for (Dir dir : {Dir::right, Dir::left, Dir::up, Dir::down}) {
    const Tile* t = CellAhead(gc, leaper, dir, 1);
    if (t && t->unit == gc.player) return dir;
  }
  return std::nullopt;
}
}  // namespace

bool PushBehavior::CheckIfCanPushPlayer() const { return HeroNextTo(*gc, *unit).has_value(); }

void PushBehavior::Attack() {
  std::optional<Dir> dir = HeroNextTo(*gc, *unit);
  if (!dir || !unit->moveUnit) {
    unit->isBusy(false);
    return;
  }
  StartCoroutine(CoCheckWithHowMuchPowerUnitCanPush(*dir));
}

Routine PushBehavior::CoCheckWithHowMuchPowerUnitCanPush(Unit::MoveDir ramDir) {
  // The leaper's art faces the other way.
  FaceAlong(*unit, ramDir, true);
  // Measured from the leaper, so the hero's cell is part of the power and not only the cells
  // behind it.
  const int power = MeasureCharge(*gc, *unit, ramDir);
  co_await Wait(0.5);
  unit->isBusy(true);
  if (unit->unitType != Unit::UnitType::enemyMimic) Pose(*unit, EA::attack);
  if (const Tile* hero = gc->player ? gc->GetTile(gc->player) : nullptr)
    gc->SpawnLeapParticle(hero->node()->localPosition);
  PlaySound("jumpImpact");
  co_await Wait(0.1);
  ClearHighlights(*gc);
  unit->isBusy(true);
  unit->moveUnit->Move(ramDir, power, 99);
  Unit* leaper = unit;
  auto settled = [leaper] { return !leaper->isBusy(); };
  co_await WaitUntil(settled);
  Pose(*unit, unit->canCrackAfterLeap ? EA::idleStun : EA::idle);
}

}  // namespace sh
