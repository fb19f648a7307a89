// The leaper's move: up and over to a cell two rows or columns away, toward the
// hero when it is near; a stun leap cracks the landing and stuns the cells around.
#include <vector>

#include "board/MoveHelpers.h"
#include "enemies/AI.h"
#include "enemies/AttackSteps.h"
#include "enemies/DisplayPosition.h"
#include "platform/engine/Engine.h"
#include "world/LevelController.h"

namespace sh {

namespace {
using EA = AnimationController::EnemyAnimation;
using T = Tile::Type;

// Within this many display units the leaper aims at the hero; farther off it leaps at random.
constexpr double kAimRange = 650.0;

Vec3 Flat(Vec3 v) {
  v.z = 0;
  return v;
}

Tile* NearestTo(const std::vector<Tile*>& targets, const Unit& hero) {
  const Vec3 goal = Flat(UnitDisplayPosition(&hero));
  Tile* best = targets.front();
  double bestDistance = SquaredDisplayDistance(Flat(TileDisplayPosition(best)), goal);
  for (Tile* t : targets) {
    double d = SquaredDisplayDistance(Flat(TileDisplayPosition(t)), goal);
    if (d < bestDistance) {
      best = t;
      bestDistance = d;
    }
  }
  return best;
}

// The exit must stay an exit: a crack there would give way under the leaving hero.
bool MayCrack(const GameController& gc, const Tile& tile) {
  const Tile* exit = gc.levelController ? gc.levelController->exit : nullptr;
  return tile.type == T::floor && !tile.isExit && &tile != exit;
}
}  // namespace

Routine AI::CoLeapTo(Unit* /*target*/) {
  Engine& engine = Engine::Instance();
  const Unit* hero = gc->player;
  Tile* from = gc->GetTile(unit);
  const std::vector<T> ignore{T::lava, T::wall};
  std::vector<Tile*> targets;
  if (from) targets = gc->GetLeapTiles(from, ignore);
  if (targets.empty()) {
    co_await Wait(0.21);
    unit->isBusy(false);
    co_return;
  }

  Tile* target = nullptr;
  const bool near =
      hero && SquaredDisplayDistance(Flat(UnitDisplayPosition(unit)),
                                     Flat(UnitDisplayPosition(hero))) <= kAimRange * kAimRange;
  if (near) {
    target = NearestTo(targets, *hero);
  } else {
    int index = engine.random.Range(0, static_cast<int>(targets.size()));
    target = targets[static_cast<size_t>(index)];
  }

  const bool stunLeap = unit->canCrackAfterLeap;
  target->ToggleSelectionSprite(
      true, true, stunLeap ? Tile::SelectionType::leapStun : Tile::SelectionType::leap);
  co_await Wait(0.5);
  Pose(*unit, stunLeap ? EA::leapStunUp : EA::leapUp);
  PlaySound("jumpSwoosh");
  co_await Wait(0.4);
  unit->node()->localPosition = GameController::UnitPosition(target->x, target->y);
  unit->MoveTolayer(target->x, target->y);
  Pose(*unit, stunLeap ? EA::leapStunDown : EA::leapDown);
  co_await Wait(0.3);

  // Nothing else acts meanwhile, but a taken cell must never hold two units.
  Tile* old = gc->GetTile(unit);
  if (target->unit && target->unit != unit) {
    if (old) unit->node()->localPosition = GameController::UnitPosition(old->x, old->y);
    if (old) unit->SetDrawOrder(old->sprite->sortingOrder + 2);
    target->ToggleSelectionSprite(false, false, Tile::SelectionType::empty);
    Pose(*unit, stunLeap ? EA::idleStun : EA::idle);
    unit->isBusy(false);
    co_return;
  }
  unit->SetDrawOrder(target->sprite->sortingOrder + 2);
  gc->Report(BoardEvent{.kind = BoardEvent::Kind::move,
                        .unitId = unit->ID,
                        .x = unit->x,
                        .y = unit->y,
                        .toX = target->x,
                        .toY = target->y});
  if (old && old->unit == unit) old->unit = nullptr;
  target->unit = unit;
  unit->x = target->x;
  unit->y = target->y;
  if (!unit->isFlying) StartRuneSwitch(target);
  PlaySound("jumpImpact");
  if (stunLeap) {
    Routine landing = CoLeapImpact(target);
    co_await std::move(landing);
  } else {
    Routine landing = CoLeapNormal();
    co_await std::move(landing);
  }

  co_await Wait(0.1);
  Pose(*unit, stunLeap ? EA::idleStun : EA::idle);
  target->ToggleSelectionSprite(false, false, Tile::SelectionType::empty);
  co_await Wait(0.21);
  unit->isBusy(false);
}

Routine AI::CoLeapNormal() {
  if (const Tile* at = gc->GetTile(unit)) gc->SpawnLeapParticle(at->node()->localPosition);
  unit->canCrackAfterLeap = false;
  co_return;
}

Routine AI::CoLeapImpact(Tile* landedTile) {
  if (MayCrack(*gc, *landedTile)) landedTile->Crack();
  unit->canCrackAfterLeap = false;
  gc->Shake(10.0f, 0.15f);
  constexpr int kDx[] = {0, 1, 0, -1};
  constexpr int kDy[] = {-1, 0, 1, 0};
  for (int d = 0; d < 4; ++d) {
    Tile* t = gc->TileAt(unit->x + kDx[d], unit->y + kDy[d]);
    if (!t) continue;
    JumpUp(t->sprite->node());
    if (t->type == T::floor) gc->SpawnLeapParticle(t->node()->localPosition);
    Unit* hit = t->unit;
    if (!hit) continue;
    JumpUp(UnitVisual(hit));
    if (!hit->isStunned) RequestStun(hit, true);
    // The stun has grounded a flyer (or destroyed a barrel) by now.
    if (hit->isDead || t->type != T::lava || hit->isFlying) continue;
    if (hit->unitType == Unit::UnitType::enemyFlying) ReportAchievement(*gc, "flyingLeap");
    if (!hit->isDying) {
      hit->isBusy(true);
      RequestKill(*gc, hit, Unit::DeathType::lava);
    }
  }
  co_return;
}

}  // namespace sh
