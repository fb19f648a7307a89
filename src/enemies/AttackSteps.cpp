/*
 * Gives the enemy attacks their common steps, all working on the board held by GameController.
 * LookForHero and MeasureCharge both walk outward through CellAhead, but the first only reads
 * cells while the second also marks them. Those marks stay until something such as ClearHighlights
 * removes them. CreatePiece changes the board itself: it links a pooled unit to a cell and lists
 * it for the turn.
 */
#include "enemies/AttackSteps.h"

#include <algorithm>
#include <string>

#include "board/MoveHelpers.h"
#include "platform/engine/Engine.h"
#include "player/Player.h"
#include "world/SpawnController.h"

namespace sh {

namespace {
using Dir = Unit::MoveDir;

constexpr Dir kLookOrder[] = {Dir::right, Dir::left, Dir::up, Dir::down};

// Under `sight` a unit that is no obstacle is looked past, which is why CreatePiece's `isObstacle`
// matters: a barrel ends the look, a bomb does not.
bool EndsLook(const Tile& t, const Unit& from, LineRule rule) {
  if (t.type == Tile::Type::wall) return true;
  switch (rule) {
    case LineRule::sight:
      return t.unit && t.unit->isObstacle;
    case LineRule::ram:
      return t.type == Tile::Type::lava && !from.isFlying;
    case LineRule::hook:
      return t.unit != nullptr;
  }
  return true;
}

bool Listed(const std::vector<Unit*>& list, const Unit* u) {
  return std::find(list.begin(), list.end(), u) != list.end();
}
}  // namespace

std::optional<Sighting> LookForHero(const GameController& gc, const Unit& from, LineRule rule) {
  const Unit* hero = gc.player;
  if (!hero || hero->isDead) return std::nullopt;
  for (Dir dir : kLookOrder) {
    for (int i = 1; i <= kAttackLineRange; ++i) {
      const Tile* t = CellAhead(gc, from, dir, i);
      if (!t) break;
      // Tested before EndsLook, or the hero would end the hook's look as any other unit does. A
      // hero two cells to the left gives `left` and 2, once the look to the right has failed.
      if (t->unit == hero) return Sighting{.dir = dir, .distance = i};
      if (EndsLook(*t, from, rule)) break;
    }
  }
  return std::nullopt;
}

Tile* CellAhead(const GameController& gc, const Unit& from, Unit::MoveDir dir, int distance) {
  int dx = 0;
  int dy = 0;
  Unit::Step(dir, dx, dy);
  return gc.TileAt(from.x + dx * distance, from.y + dy * distance);
}

void FaceTowards(Unit& unit, const Unit& target) {
  if (unit.x < target.x)
    unit.Turn("right");
  else if (unit.x > target.x)
    unit.Turn("left");
}

// Moving up or down matches neither test and keeps the current facing.
void FaceAlong(Unit& unit, Unit::MoveDir dir, bool mirrored) {
  if (dir == Dir::right) unit.Turn(mirrored ? "left" : "right");
  if (dir == Dir::left) unit.Turn(mirrored ? "right" : "left");
}

void ClearHighlights(GameController& gc) {
  for (auto& column : gc.grid)
    for (Tile* t : column)
      if (t && t->isHighlighted) t->ToggleSelectionSprite(false, false, Tile::SelectionType::empty);
}

void Pose(Unit& unit, AnimationController::EnemyAnimation anim, int frame) {
  if (unit.animationController) unit.animationController->PlayEnemy(anim, frame);
}

void PlaySound(std::string_view name) { Engine::Instance().audio().Play(name); }

Player* HeroOf(const GameController& gc) {
  return gc.player ? gc.player->node()->GetComponent<Player>() : nullptr;
}

// Units do not stop the count, so a cell holding the hero is marked and counted too. Floor, floor,
// wall gives 2. The board's edge is the only limit on length; kAttackLineRange plays no part.
int MeasureCharge(GameController& gc, const Unit& unit, Unit::MoveDir dir) {
  int marked = 0;
  for (int p = 1;; ++p) {
    Tile* t = CellAhead(gc, unit, dir, p);
    if (!t) break;
    const bool open =
        t->type == Tile::Type::floor || (t->type == Tile::Type::lava && unit.isFlying);
    if (!open) break;
    t->ToggleSelectionSprite(true, true, Tile::SelectionType::push);
    ++marked;
  }
  return marked;
}

Unit* CreatePiece(GameController& gc, Tile& cell, Unit::UnitType kind, std::string_view sprite,
                  Vec3 at) {
  Node* n = Engine::Instance().pool.Spawn("Unit", gc.unitAnchor);
  n->localPosition = at;
  n->localScale = Vec2{1.0f, 1.0f};
  Unit* piece = n->GetComponent<Unit>();
  piece->sprite->spriteName = std::string(sprite);
  piece->sprite->color = Color::White();
  piece->sprite->node()->localScale = Vec2{1.0f, 1.0f};
  // A reused object keeps a mimic's ability list; a piece has none.
  piece->abilityTypes.clear();
  // Overwrites the link without looking, so the caller must pass a cell that holds no unit.
  cell.unit = piece;
  piece->ID = gc.GetID();
  piece->x = cell.x;
  piece->y = cell.y;
  piece->canBeStunned = false;
  piece->isObstacle = kind != Unit::UnitType::bomb;
  const char* label = kind == Unit::UnitType::bomb ? "Bomb / " : "Barell / ";
  n->name = label + std::to_string(piece->ID);
  StartRuneSwitch(&cell);
  SpawnController::AddUnitComponents(piece, &gc);
  piece->unitType = kind;
  piece->isBusy(false);
  // The pool hands out the object of a unit that died this turn while `units` still
  // lists it: listing the piece again would make it act twice.
  if (kind == Unit::UnitType::bomb) {
    // A new bomb goes to `bombsAdded` rather than `units`, and both lists are searched first so
    // that a reused object is not entered twice.
    if (!Listed(gc.units, piece) && !Listed(gc.bombsAdded, piece)) gc.bombsAdded.push_back(piece);
  } else if (!Listed(gc.units, piece)) {
    gc.units.push_back(piece);
  }
  return piece;
}

}  // namespace sh
