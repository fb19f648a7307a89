#pragma once
// The decision component of every enemy: can it attack from here, attack, or move.

#include <cstdint>
#include <vector>

#include "board/Unit.h"
#include "enemies/Location.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

class GameController;
class Tile;

class AI final : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* gc = nullptr;
  Unit::AbilityType nextAbilityType = Unit::AbilityType::meele;
  int32_t abilityCounter = 0;

  // How far a gator throws, in display units.
  static constexpr double kBombThrowRange = 415.0;

  bool CheckIfUnitCanAttack(bool canSetAbility) const;
  void Attack();
  void Move();
  void UpdateMimicAbilityType();

  // The step routine: moves the unit one cell toward `unitToMoveTo`.
  Routine CoMoveTo(Unit* unitToMoveTo);
  // The leaper's move instead of a step; it aims at the board's hero, not at `target`.
  Routine CoLeapTo(Unit* target);
  Routine CoLeapImpact(Tile* landedTile);
  Routine CoLeapNormal();

  // Movement choices: each answers one free orthogonal neighbour or the unit's own cell.
  Location GetSmartMoveLocation(Unit* target) const;
  Location GetPathToUnit(Unit* target) const;
  Location GetPathToTile(const Tile* targetTile) const;
  Location GetNextTileToMoveTo(const Unit* target) const;
  Location MoveAwayFrom(const Unit* target) const;
  Location GetRandomDirection() const;
  Location GetHookMoveLocation(Unit* target) const;
  Location GetRamMoveLocation(Unit* target) const;
  Location GetArcherMoveLocation(Unit* target) const;
  Location GetObstructorMoveLocation(Unit* target) const;
  Location GetBombMoveLocation(Unit* target) const;

  // The path search over the board as this unit sees it, from its cell to `end`.
  std::vector<Location> FindPath(Location end) const;

 private:
  enum class LineRule { archer, ram, hook, obstructor };

  Location Here() const { return Location{unit->x, unit->y}; }
  bool IsPassable(const Tile* tile) const;
  // Passable empty neighbours: right, left, up, down.
  std::vector<const Tile*> GetFreeNeighbours() const;
  Location GetPathTo(Location end, bool greedyWithoutPath, const Unit* target) const;
  Location GetLineUpMoveLocation(Unit* target, LineRule rule) const;
  bool StopsLine(const Tile* tile, LineRule rule) const;
};

}  // namespace sh
