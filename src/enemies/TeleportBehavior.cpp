/*
 * Swaps the unit with the hero by exchanging node positions, tile links and coordinates in one go,
 * with no wait between them, so that the three keep agreeing. The moves are reported before the
 * swap, while runes and lava act after it, when both stand on their new cells.
 */
#include "enemies/TeleportBehavior.h"

#include <utility>

#include "board/MoveHelpers.h"
#include "enemies/AttackSteps.h"

namespace sh {

namespace {
using EA = AnimationController::EnemyAnimation;

// Takes the unit's current coordinates as the origin, so it has to run before they are swapped.
void ReportStep(GameController& gc, const Unit& u, const Tile& to) {
  gc.Report(BoardEvent{.kind = BoardEvent::Kind::move,
                       .unitId = u.ID,
                       .x = u.x,
                       .y = u.y,
                       .toX = to.x,
                       .toY = to.y});
}

void Settle(GameController& gc, Unit& u, const Tile& on) {
  u.SetDrawOrder(on.sprite->sortingOrder + 2);
  gc.SpawnEffect("teleportParticle", gc.unitAnchor, u.node()->localPosition,
                 on.sprite->sortingOrder + 10);
}
}  // namespace

bool TeleportBehavior::CheckIfCanTeleportPlayer() const {
  return LookForHero(*gc, *unit, LineRule::sight).has_value();
}

void TeleportBehavior::Attack() {
  if (!LookForHero(*gc, *unit, LineRule::sight)) {
    unit->isBusy(false);
    return;
  }
  StartCoroutine(CoTeleport(gc->player));
}

Routine TeleportBehavior::CoTeleport(Unit* target) {
  const bool medusa = unit->unitType == Unit::UnitType::enemyFlying;
  if (medusa) {
    Pose(*unit, EA::attack);
    co_await Wait(0.3);
  }
  Tile* mine = gc->GetTile(unit);
  Tile* theirs = gc->GetTile(target);
  // The pose wait may have changed the board; unless both tiles still hold their units, nothing is
  // swapped and only the busy flag falls.
  if (mine && theirs && mine->unit == unit && theirs->unit == target) {
    ReportStep(*gc, *unit, *theirs);
    ReportStep(*gc, *target, *mine);
    unit->node()->localPosition = GameController::UnitPosition(theirs->x, theirs->y);
    target->node()->localPosition = GameController::UnitPosition(mine->x, mine->y);
    mine->unit = target;
    theirs->unit = unit;
    std::swap(unit->x, target->x);
    std::swap(unit->y, target->y);
    // From here `mine` is the target's cell and `theirs` the unit's. The effect is drawn at the
    // node's position, which must already be the new one.
    Settle(*gc, *target, *mine);
    Settle(*gc, *unit, *theirs);
    gc->Shake(10.0f, 0.2f);
    PlaySound("teleport");
    if (medusa) Pose(*unit, EA::idle);
    if (!target->isFlying) StartRuneSwitch(mine);
    if (!unit->isFlying) StartRuneSwitch(theirs);
    if (mine->type == Tile::Type::lava && !target->isDying && !target->isDead) {
      // Raised before the kill starts so that the wait below lasts until the target is no longer
      // busy. The kill runs on the controller, not on this behaviour.
      target->isBusy(true);
      gc->StartCoroutine(gc->CoKillUnit(target, Unit::DeathType::lava));
    }
    auto settled = [target] { return !target->isBusy(); };
    co_await WaitUntil(settled);
  }
  unit->isBusy(false);
}

}  // namespace sh
