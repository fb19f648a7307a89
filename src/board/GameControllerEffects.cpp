// The visible step of a unit, screen shake and pooled effects.
#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sh {

// Slides units from cell to cell, shakes the whole board and places pooled effects. CoMoveTo
// animates the unit's node but writes neither the unit's x and y nor the grid links, so its caller
// has to keep those in step. Shake and CoShake share shakeRunning_, which lets one shake at a time
// move gameAnchor.
Node* GameController::SpawnEffect(std::string_view name, Node* parent, Vec3 position, int order) {
  Node* fx = Engine::Instance().pool.Spawn(name, parent);
  fx->localPosition = position;
  if (auto* p = fx->GetComponent<ParticleEffect>()) p->sortingOrder = order;
  if (auto* s = fx->GetComponent<SpriteRenderer>()) s->sortingOrder = order;
  return fx;
}

Routine GameController::CoMoveTo(Unit* unit, int x, int y) {
  Engine& engine = Engine::Instance();
  Tile* from = GetTile(unit);
  Tile* to = TileAt(x, y);
  if (!from || !to) co_return;
  // Only a unit that leaves its cell cracks it: one that stays put stands on it unharmed.
  if (from != to && from->isCracked && !unit->isFlying) from->Crack();

  engine.tweens.MoveLocal(unit->node(), UnitPosition(x, y), 0.2f, Ease::InOutSine);
  engine.audio().Play(unit->isFlying ? "flyingMove" : "step");
  engine.audio().Play("debris");

  // An airborne unit leaves no dust and keeps its facing.
  if (!unit->isFlying) {
    // The vertical test wins, so a diagonal step from (3,3) to (4,5) counts as down and leaves the
    // facing alone.
    Unit::MoveDir dir = Unit::MoveDir::down;
    if (y > from->y)
      dir = Unit::MoveDir::down;
    else if (y < from->y)
      dir = Unit::MoveDir::up;
    else if (x < from->x)
      dir = Unit::MoveDir::left;
    else if (x > from->x)
      dir = Unit::MoveDir::right;
    CreateMoveParticle(unit, dir);

    bool mirrored = unit->unitType == Unit::UnitType::enemyObstructor ||
                    unit->unitType == Unit::UnitType::enemyLeaper;
    if (dir == Unit::MoveDir::right)
      unit->Turn(mirrored ? "left" : "right");
    else if (dir == Unit::MoveDir::left)
      unit->Turn(mirrored ? "right" : "left");
  }

  // A smaller y is higher on the screen. A unit going up keeps its old draw order for the 0.2 s
  // slide; in other directions the new order applies at once.
  if (y < from->y) co_await Wait(0.2);
  unit->SetDrawOrder(to->sprite->sortingOrder + 2);
}

void GameController::Shake(float magnitude, float duration) {
  if (shakeRunning_) return;
  StartCoroutine(CoShake(magnitude, duration));
}

Routine GameController::CoShake(float magnitude, float duration) {
  if (shakeRunning_ || !gameAnchor) co_return;
  shakeRunning_ = true;
  canShake = false;
  Engine& engine = Engine::Instance();
  const Vec3 rest = gameAnchor->localPosition;
  double elapsed = 0.0;
  while (elapsed < duration) {
    // A frame that reports no elapsed time still counts as one step, so the loop ends.
    elapsed +=
        engine.scheduler.DeltaTime() > 0 ? engine.scheduler.DeltaTime() : Scheduler::kFrameStep;
    // Full strength for the first three quarters, then a linear fade: with duration 0.1, elapsed
    // 0.05 gives 1 and 0.0875 gives 0.5.
    float damper =
        1.0f - std::clamp(4.0f * static_cast<float>(elapsed) / duration - 3.0f, 0.0f, 1.0f);
    float rx = 2.0f * engine.random.value() - 1.0f;
    float ry = 2.0f * engine.random.value() - 1.0f;
    gameAnchor->localPosition =
        Vec3{rest.x + rx * magnitude * damper, rest.y + ry * magnitude * damper, rest.z};
    co_await NextFrame();
  }
  gameAnchor->localPosition = Vec3{};
  shakeRunning_ = false;
  canShake = true;
}

}  // namespace sh
