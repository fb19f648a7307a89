/*
 * Picks a random free cell beside the hero and runs the throw as a coroutine: wind up, create the
 * bomb unit high above the cell, link its fuse, then drop it with one bounce. canThrowBomb gates
 * the check and is spent as the throw starts, while bombThrown ties the thrower to its bomb. The
 * busy flag is cleared once the bomb rests, or early when there is no cell to use.
 */
#include "enemies/ThrowBombBehavior.h"

#include "board/Bomb.h"
#include "enemies/AI.h"
#include "enemies/AttackSteps.h"
#include "enemies/DisplayPosition.h"
#include "platform/engine/Engine.h"

namespace sh {

namespace {
using EA = AnimationController::EnemyAnimation;

constexpr float kDropHeight = 100.0f;
constexpr float kBounce = 20.0f;

// Compares squares, so no root is needed. z is zeroed so that only the board plane counts, and a
// hero exactly at the range is still in reach.
bool InThrowingRange(const Unit& gator, const Unit& hero) {
  Vec3 from = UnitDisplayPosition(&gator);
  Vec3 to = UnitDisplayPosition(&hero);
  from.z = 0;
  to.z = 0;
  return SquaredDisplayDistance(from, to) <= AI::kBombThrowRange * AI::kBombThrowRange;
}
}  // namespace

std::vector<Tile*> ThrowBombBehavior::GetTargetTiles() const {
  constexpr int kDx[] = {1, -1, 0, 0};
  constexpr int kDy[] = {0, 0, -1, 1};
  std::vector<Tile*> targets;
  const Unit* hero = gc->player;
  if (!hero) return targets;
  for (int d = 0; d < 4; ++d) {
    Tile* t = gc->TileAt(hero->x + kDx[d], hero->y + kDy[d]);
    if (t && t->type == Tile::Type::floor && !t->unit) targets.push_back(t);
  }
  return targets;
}

bool ThrowBombBehavior::CheckIfCanBombPlayer() const {
  const Unit* hero = gc->player;
  if (!hero || hero->isDead || !unit->canThrowBomb) return false;
  return InThrowingRange(*unit, *hero) && !GetTargetTiles().empty();
}

void ThrowBombBehavior::Attack() {
  std::vector<Tile*> targets = GetTargetTiles();
  if (targets.empty()) {
    unit->isBusy(false);
    return;
  }
  int index = Engine::Instance().random.Range(0, static_cast<int>(targets.size()));
  StartCoroutine(CoThrowBombAtTile(targets[static_cast<size_t>(index)]));
}

Routine ThrowBombBehavior::CoThrowBombAtTile(Tile* tileToThrowAt) {
  Engine& engine = Engine::Instance();
  Tile* cell = tileToThrowAt;
  // Spent before the first wait; given back below only if the cell has been taken meanwhile.
  unit->canThrowBomb = false;
  Pose(*unit, EA::attack);
  co_await Wait(0.4);
  PlaySound("flyingMove");
  co_await Wait(0.1);

  // Something may have come to rest there meanwhile; a second unit would break the cell.
  if (cell->unit) {
    unit->canThrowBomb = true;
    unit->isBusy(false);
    Pose(*unit, EA::idle);
    co_return;
  }
  Vec3 above = GameController::UnitPosition(cell->x, cell->y);
  above.y += kDropHeight;
  Unit* bomb = CreatePiece(*gc, *cell, Unit::UnitType::bomb, "bomb0", above);
  bomb->bombBurnParticle = engine.pool.Spawn("bombBurnParticle", bomb->node());
  bomb->bombBurnParticle->localPosition = Vec3{};
  bomb->SetDrawOrder(gc->layerManager->GetNextHighestSortingLayer() + 25);
  auto* fuse = bomb->node()->AddComponent<Bomb>();
  fuse->thrownByUnit = unit;
  fuse->unit = bomb;
  fuse->gc = gc;
  fuse->bombTimer = kFuse;
  unit->bombThrown = bomb;
  co_await Wait(0.1);

  Node* body = bomb->node();
  // The bomb still hangs at its spawn height here: from y = 140 it comes to rest at 40 and bounces
  // up to 60.
  const float rest = body->localPosition.y - kDropHeight;
  engine.tweens.MoveLocalY(body, rest, 0.2f, Ease::InSine);
  // Slightly longer than the 0.2 tween, so the fall is over before the next tween takes the same
  // node.
  co_await Wait(0.21);
  gc->Shake(8.0f, 0.2f);
  PlaySound("bombDrop");
  engine.tweens.MoveLocalY(body, rest + kBounce, 0.1f, Ease::OutSine);
  co_await Wait(0.11);
  engine.tweens.MoveLocalY(body, rest, 0.1f, Ease::InSine);
  gc->Shake(5.0f, 0.1f);
  co_await Wait(0.2);

  // Down from the high layer used in flight to just above its own tile.
  bomb->sprite->sortingOrder = cell->sprite->sortingOrder + 2;
  unit->isBusy(false);
  int frame = engine.random.Range(0, 50);
  Pose(*unit, EA::idle, frame);
}

}  // namespace sh
