#include "board/Bomb.h"

#include "board/GameController.h"
#include "board/MoveHelpers.h"
#include "board/SpikeWall.h"
#include "board/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/Player.h"
#include "world/LevelController.h"

namespace sh {

GameController* Bomb::Board() const { return gc ? gc : GameController::Instance; }

void Bomb::UpdateTimer() {
  unit->canAct = false;
  unit->isBusy(true);
  int fuse = bombTimer;
  --bombTimer;
  if (fuse >= 2) {
    unit->sprite->spriteName = "bomb1";
    Engine::Instance().audio().Play("fuse");
    unit->isBusy(false);
    return;
  }
  // The bomb stays busy until its own death clears the flag: the turn waits for the blast.
  StartCoroutine(CoExplode());
}

Routine Bomb::CoExplode() {
  GameController* board = Board();
  if (!board) co_return;
  Engine& engine = Engine::Instance();
  board->Shake(12.0f, 0.5f);
  engine.audio().Play("bomb");
  bombedUnitAmount = 0;
  board->Report(
      BoardEvent{.kind = BoardEvent::Kind::blast, .unitId = unit->ID, .x = unit->x, .y = unit->y});

  // Emptied first, so that a blast this one sets off cannot reach it again.
  Tile* own = board->TileAt(unit->x, unit->y);
  if (own && own->unit == unit) own->unit = nullptr;
  const Tile* exit = board->levelController ? board->levelController->exit : nullptr;
  if (own && own->type == Tile::Type::floor && own != exit && !own->isExit) own->Crack();

  constexpr int kDx[] = {0, 1, 0, -1};
  constexpr int kDy[] = {-1, 0, 1, 0};
  for (int d = 0; d < 4; ++d)
    if (Tile* next = board->TileAt(unit->x + kDx[d], unit->y + kDy[d])) BombTile(next);

  if (thrownByUnit && !thrownByUnit->isDead && engine.pool.IsSpawned(thrownByUnit->node()))
    thrownByUnit->canThrowBomb = true;
  if (bombedUnitAmount >= 2) ReportAchievement(*board, "doubleBomb");
  // Killing the bomb returns it to the pool, which ends this routine at its next wait.
  Unit* self = unit;
  board->StartCoroutine(board->CoKillUnit(self, Unit::DeathType::bomb));
  co_await NextFrame();
}

bool Bomb::BombTile(Tile* tile) {
  GameController* board = Board();
  board->SpawnEffect("bombParticle", tile->node(), Vec3{},
                     board->layerManager->GetNextHighestSortingLayer() + 25);

  if (tile->type == Tile::Type::wall) {
    if (auto* spikes = tile->node()->GetComponent<SpikeWall>()) {
      const Tile* own = board->TileAt(unit->x, unit->y);
      spikes->RemoveSpikes(GameController::GetDirection(tile, own));
      spikes->UpdateSpikePositions();
      JumpUp(tile->sprite->node());
      board->SpawnLeapParticle(tile->node()->localPosition);
    }
  }

  Unit* hit = tile->unit;
  if (!hit) return true;
  if (hit == board->player) {
    if (hit->isDead) return true;
    if (auto* hero = hit->node()->GetComponent<Player>()) hero->RemoveHealth(1, unit);
  } else if (hit->unitType == Unit::UnitType::bomb) {
    // The neighbour's whole blast runs before this one goes on.
    if (auto* other = hit->node()->GetComponent<Bomb>()) {
      other->StartCoroutine(other->CoExplode());
    } else {
      Log::Warning("Bomb without a fuse caught in a blast: {0}", hit->node()->name);
      RequestKill(*board, hit, Unit::DeathType::bomb);
    }
  } else if (!hit->isDying && !hit->isDead) {
    // Only kills this blast makes count towards the double.
    ++bombedUnitAmount;
    RequestKill(*board, hit, Unit::DeathType::bomb);
  }
  return true;
}

}  // namespace sh
