/*
 * Fires an arrow along a clear line at the hero as one timed coroutine: mark the line, pose, fly a
 * pooled node cell by cell, then take one health. Attack looks for the hero again rather than
 * relying on the earlier check, and falls back to a move when the line is gone. projectile_ is set
 * only while the arrow flies, which is what OnRemoved relies on.
 */
#include "enemies/ShootBehavior.h"

#include "enemies/AI.h"
#include "enemies/AttackSteps.h"
#include "platform/engine/Engine.h"
#include "player/Player.h"

namespace sh {

namespace {
using EA = AnimationController::EnemyAnimation;
using Dir = Unit::MoveDir;

// Seconds per cell, shared by the tween and the wait so that they stay in step.
constexpr double kFlightStep = 0.2;

// The art points left and up when unflipped. Both flips are set on every shot, since a pooled
// arrow may still carry those of its last one.
void LookAlong(SpriteRenderer& sprite, Dir dir) {
  const bool vertical = dir == Dir::up || dir == Dir::down;
  sprite.spriteName = vertical ? "projectileUp" : "projectile";
  sprite.flipX = dir == Dir::right;
  sprite.flipY = dir == Dir::down;
}
}  // namespace

bool ShootBehavior::CheckIfCanShootPlayer() const {
  return LookForHero(*gc, *unit, LineRule::sight).has_value();
}

void ShootBehavior::Attack() {
  if (auto seen = LookForHero(*gc, *unit, LineRule::sight)) {
    StartCoroutine(CoShootProjectile(seen->dir));
    return;
  }
  // Not in line after all: the step routine ends the turn's action instead.
  AI* mover = ai ? ai : unit->node()->GetComponent<AI>();
  if (mover)
    mover->StartCoroutine(mover->CoMoveTo(gc->player));
  else
    unit->isBusy(false);
}

Routine ShootBehavior::CoShootProjectile(Unit::MoveDir shootDir) {
  Engine& engine = Engine::Instance();
  Unit* hero = gc->player;
  int dx = 0;
  int dy = 0;
  Unit::Step(shootDir, dx, dy);
  if (hero) FaceTowards(*unit, *hero);
  for (int d = 1;; ++d) {
    Tile* t = gc->TileAt(unit->x + dx * d, unit->y + dy * d);
    if (!t) break;
    t->ToggleSelectionSprite(true, true, Tile::SelectionType::arrow);
    if (t->unit == hero) break;
  }
  co_await Wait(0.5);
  Pose(*unit, EA::attack);
  PlaySound("arrowShoot");
  co_await Wait(0.65);
  gc->Shake(10.0f, 0.2f);
  ClearHighlights(*gc);

  projectile_ = engine.pool.Spawn(kProjectilePrefab, gc->unitAnchor);
  projectile_->localScale = Vec2{1.0f, 1.0f};
  auto* sprite = projectile_->GetComponent<SpriteRenderer>();
  if (!sprite) sprite = projectile_->AddComponent<SpriteRenderer>();
  sprite->color = Color::White();
  sprite->sortingOrder = gc->layerManager->GetNextHighestSortingLayer() + 25;
  LookAlong(*sprite, shootDir);
  projectile_->localPosition = GameController::UnitPosition(unit->x + dx, unit->y + dy);

  // The arrow already sits on cell 1, so the first leg only holds it there. With the hero 3 cells
  // away, legs 1 and 2 take 0.4 seconds and d = 3 ends the flight.
  for (int d = 1;; ++d) {
    const int x = unit->x + dx * d;
    const int y = unit->y + dy * d;
    const Tile* t = gc->TileAt(x, y);
    if (!t || t->unit == hero) break;
    PlaySound("flyingMove");
    PlaySound("debris");
    engine.tweens.MoveLocal(projectile_, GameController::UnitPosition(x, y),
                            static_cast<float>(kFlightStep), Ease::InOutSine);
    co_await Wait(kFlightStep);
  }
  engine.pool.Despawn(projectile_);
  // Cleared at once, so that a later OnRemoved does not despawn the same node twice.
  projectile_ = nullptr;
  if (Player* player = HeroOf(*gc)) player->RemoveHealth(1, unit);
  unit->isBusy(false);
  Pose(*unit, EA::idle);
}

void ShootBehavior::OnRemoved() {
  // A shooter taken off the board mid-flight must not leave its arrow hanging.
  if (projectile_) Engine::Instance().pool.Despawn(projectile_);
  projectile_ = nullptr;
}

}  // namespace sh
