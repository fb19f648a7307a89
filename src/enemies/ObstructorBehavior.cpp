/*
 * Needs a clear view of the hero and a free floor cell on that side, then puts a barrel there and
 * shoves it through the unit's PushUnit. Attack asks the same question as the check and sends the
 * unit walking when the answer has become no. The busy flag stays up through the shove and a
 * possible second roll.
 */
#include "enemies/ObstructorBehavior.h"

#include "board/MoveUnit.h"
#include "enemies/AI.h"
#include "enemies/AttackSteps.h"
#include "player/PushUnit.h"

namespace sh {

namespace {
using EA = AnimationController::EnemyAnimation;
}  // namespace

std::optional<Unit::MoveDir> ObstructorBehavior::ObstructDirection() const {
  // A hero who has just sat out a stun gets a turn free of barrels.
  if (gc->playerWasStunnedOnLastTurn) return std::nullopt;
  auto seen = LookForHero(*gc, *unit, LineRule::sight);
  if (!seen || !CanObstructInDirection(seen->dir)) return std::nullopt;
  return seen->dir;
}

bool ObstructorBehavior::CheckIfCanSeePlayer() const { return ObstructDirection().has_value(); }

bool ObstructorBehavior::CanObstructInDirection(Unit::MoveDir dir) const {
  const Tile* t = CellAhead(*gc, *unit, dir, 1);
  return t && t->type == Tile::Type::floor && !t->unit;
}

void ObstructorBehavior::Attack() {
  if (auto dir = ObstructDirection()) {
    StartCoroutine(CoObstruct(*dir));
    return;
  }
  AI* mover = ai ? ai : unit->node()->GetComponent<AI>();
  if (mover)
    mover->StartCoroutine(mover->CoMoveTo(gc->player));
  else
    unit->isBusy(false);
}

Routine ObstructorBehavior::CoIdle() {
  co_await Wait(0.9);
  Pose(*unit, EA::idle);
}

Routine ObstructorBehavior::CoObstruct(Unit::MoveDir dir) {
  FaceAlong(*unit, dir, true);
  if (unit->unitType != Unit::UnitType::enemyMimic) Pose(*unit, EA::attack);
  // Runs beside this routine: the barrel appears after 0.5 s and the idle pose follows at 0.9 s,
  // without holding up the shove.
  StartCoroutine(CoIdle());
  co_await Wait(0.5);

  // The board is read again because the cell may have been taken during the wait.
  Tile* next = CellAhead(*gc, *unit, dir, 1);
  if (!next || next->unit || !unit->pushUnit) {
    unit->isBusy(false);
    co_return;
  }
  gc->SpawnLeapParticle(next->node()->localPosition);
  PlaySound("jumpImpact");
  Unit* barrel = CreatePiece(*gc, *next, Unit::UnitType::barell, "barell",
                             GameController::UnitPosition(next->x, next->y));
  barrel->SetDrawOrder(next->sprite->sortingOrder + 2);

  Routine shove = unit->pushUnit->CoPushUnit(dir, unit, barrel, 99, 99);
  co_await std::move(shove);
  // The push clears the pusher's flag when it ends; the follow-up roll is still ours.
  unit->isBusy(true);

  int dx = 0;
  int dy = 0;
  Unit::Step(dir, dx, dy);
  const Tile* behind = gc->TileAt(next->x + dx, next->y + dy);
  // True when the barrel is alive, has not left its first cell and has a unit right behind it, as
  // when the hero stands two cells from the obstructor and the shove moved nothing.
  const bool stuck = !barrel->isDead && next->unit == barrel && behind && behind->unit;
  if (stuck && barrel->moveUnit) {
    // Raised before the move so that the wait below has a flag to see fall; a barrel that dies on
    // the way ends the wait too.
    barrel->isBusy(true);
    barrel->moveUnit->Move(dir, 99, 99);
    auto stopped = [barrel] { return !barrel->isBusy() || barrel->isDead; };
    co_await WaitUntil(stopped);
  }
  unit->isBusy(false);
}

}  // namespace sh
