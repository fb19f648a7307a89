/*
 * Holds the board steps that movement code shares: starting stun, death and rune routines,
 * dropping a shield, playing jumps and putting a unit on another cell. The stun, death and rune
 * helpers start a coroutine and return, so a caller carries on while the routine may still be
 * waiting. MoveUnitToTile keeps two records in step, the cell's link to its unit and the unit's
 * own x and y, and both must agree once it returns.
 */
#include "board/MoveHelpers.h"

#include <string>

#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/MoveUnit.h"
#include "board/RuneTile.h"
#include "board/StunUnit.h"
#include "platform/engine/Engine.h"
#include "world/PersistentDataManager.h"

namespace sh {

Unit::MoveDir Opposite(Unit::MoveDir dir) {
  switch (dir) {
    case Unit::MoveDir::up:
      return Unit::MoveDir::down;
    case Unit::MoveDir::down:
      return Unit::MoveDir::up;
    case Unit::MoveDir::left:
      return Unit::MoveDir::right;
    case Unit::MoveDir::right:
      break;
  }
  return Unit::MoveDir::left;
}

void RequestStun(Unit* unit, bool stunned) {
  if (!unit || !unit->stunUnit) return;
  unit->stunUnit->StartCoroutine(unit->stunUnit->CoToggleStun(unit, stunned));
}

void RequestKill(GameController& gc, Unit* unit, Unit::DeathType deathType) {
  // A unit already marked dying or dead gets no second death routine, so callers may ask without
  // checking first.
  if (!unit || unit->isDying || unit->isDead) return;
  gc.StartCoroutine(gc.CoKillUnit(unit, deathType));
}

void ReportAchievement(GameController& gc, std::string_view name) {
  // On a look-ahead board the player's saved progress stays untouched, while the event is reported
  // either way.
  if (!gc.lookAhead) PersistentDataManager::Instance().CompleteAchievement(std::string(name));
  gc.Report(BoardEvent{.kind = BoardEvent::Kind::achievement, .text = std::string(name)});
}

void StartRuneSwitch(Tile* tile) {
  if (!tile || !tile->hasRune) return;
  if (auto* rune = tile->node()->GetComponent<RuneTile>()) rune->StartCoroutine(rune->CoSwitch());
}

void DropShield(GameController& gc, Unit* shield, bool drainMeter) {
  shield->sprite->spriteName = "shield";
  shield->isFlying = false;
  Engine::Instance().audio().Play("shieldDrop");
  StartRuneSwitch(gc.GetTile(shield));
  if (drainMeter) gc.RemoveChainMeter(false);
}

void JumpUp(Node* visual) {
  if (!visual) return;
  Tweener& tweens = Engine::Instance().tweens;
  // A jump that starts mid-jump must not take the raised height as its rest.
  tweens.KillTarget(visual);
  visual->localPosition = Vec3{0.0f, 25.0f, 0.0f};
  tweens.MoveLocal(visual, Vec3{}, 1.5f, Ease::OutElastic);
}

// The clip wins over the sprite when a unit has both. The result may be null, which JumpUp
// accepts.
Node* UnitVisual(Unit* unit) {
  if (unit->SWF) return unit->SWF->node();
  return unit->sprite ? unit->sprite->node() : nullptr;
}

bool StandsOnLava(const GameController& gc, const Unit* unit) {
  const Tile* tile = gc.TileAt(unit->x, unit->y);
  return tile && tile->type == Tile::Type::lava;
}

// --- the board controller's movement helpers ---

void GameController::MoveUnitToTile(Unit* unit, int x, int y) {
  Tile* from = GetTile(unit);
  Tile* to = TileAt(x, y);
  // A target off the board leaves the unit, its cell and the event list unchanged.
  if (!to) return;
  // The visual step reads the old cell, so it starts before the links change.
  if (unit->moveUnit)
    unit->moveUnit->StartCoroutine(CoMoveTo(unit, x, y));
  else
    StartCoroutine(CoMoveTo(unit, x, y));
  // Reads the unit's x and y as the origin, so it has to come before they are overwritten below.
  Report(BoardEvent{.kind = BoardEvent::Kind::move,
                    .unitId = unit->ID,
                    .x = unit->x,
                    .y = unit->y,
                    .toX = x,
                    .toY = y});
  // The old cell is cleared only while it still points at this unit; another unit may hold it by
  // now.
  if (from && from->unit == unit) from->unit = nullptr;
  to->unit = unit;
  unit->x = x;
  unit->y = y;
}

void GameController::CreateMoveParticle(Unit* unit, Unit::MoveDir dir) {
  const Tile* cell = GetTile(unit);
  if (!cell) return;
  // On a cell with order 10 the particle gets 12, or 18 when the unit moves down.
  int order = cell->sprite->sortingOrder + 2 + (dir == Unit::MoveDir::down ? 6 : 0);
  Vec3 at = unit->node()->localPosition;
  at.y -= 70.0f;
  SpawnEffect("moveParticle" + std::string(Name(dir)), unitAnchor, at, order);
}

void GameController::SpawnLeapParticle(Vec3 position) {
  // Each call raises the shared counter by 5, so a later particle is drawn above an earlier one:
  // from 5 the first gets 10 + 25 = 35.
  int order = layerManager ? layerManager->GetNextHighestSortingLayer() + 25 : 30;
  SpawnEffect("leapParticle", tileAnchor, position, order);
}

}  // namespace sh
