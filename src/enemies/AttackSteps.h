#pragma once
// Steps the enemy attacks share: the four looks along the hero's row and column,
// facing, selection marks, poses and the pieces an attack puts on the board.

#include <optional>
#include <string_view>

#include "board/AnimationController.h"
#include "board/GameController.h"
#include "board/Tile.h"
#include "board/Unit.h"

namespace sh {

class Player;

// How far every line attack sees.
inline constexpr int kAttackLineRange = 10;

// The hero seen along one of the four looks.
struct Sighting {
  Unit::MoveDir dir = Unit::MoveDir::right;
  int distance = 0;
};

// What ends a look at a cell that does not hold the hero.
enum class LineRule {
  sight,  // walls and obstacle units (arrows, teleports, barrels)
  ram,    // walls, and lava for a walker; units never
  hook,   // walls and any unit
};

// Looks right, left, up, down in that order, up to 10 cells; the first look that
// reaches the hero wins.
std::optional<Sighting> LookForHero(const GameController& gc, const Unit& from, LineRule rule);

// The cell `distance` steps from `from` in `dir`; null off the board.
Tile* CellAhead(const GameController& gc, const Unit& from, Unit::MoveDir dir, int distance);

// Turns toward `target` by its column; the same column keeps the facing.
void FaceTowards(Unit& unit, const Unit& target);
// Ram and leaper face the way they move; `mirrored` art turns the other way.
void FaceAlong(Unit& unit, Unit::MoveDir dir, bool mirrored);

void ClearHighlights(GameController& gc);
void Pose(Unit& unit, AnimationController::EnemyAnimation anim, int frame = 99);
void PlaySound(std::string_view name);
Player* HeroOf(const GameController& gc);

// Marks the cells ahead of a charging unit with `push` while they are floor (or lava
// under a flyer); answers how many were marked.
int MeasureCharge(GameController& gc, const Unit& unit, Unit::MoveDir dir);

// A new bomb or barrel on `cell`: a pooled "Unit" with the common components, linked
// to the cell and drawn at `at`. The rune under it turns.
Unit* CreatePiece(GameController& gc, Tile& cell, Unit::UnitType kind, std::string_view sprite,
                  Vec3 at);

}  // namespace sh
