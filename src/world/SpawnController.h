#pragma once
// Places the hero and the enemies of a new board and gives each kind its
// components and flags.

#include <array>
#include <vector>

#include "board/Unit.h"
#include "platform/engine/Node.h"

namespace sh {

class GameController;
class Tile;

class SpawnController : public Component {
 public:
  GameController* GC = nullptr;
  Tile* exit = nullptr;

  void Spawn();
  void SpawnPlayer();
  void SpawnEnemies();

  // Attaches the role components every unit carries (movement, stun, push, hook).
  static void AddUnitComponents(Unit* unit, GameController* gc);
  // Gives an enemy the behaviour, flags, sprite and clip of `kind`.
  static void SetupEnemyKind(Unit* unit, Unit::UnitType kind, GameController* gc);
  // Gives a mimic the component or flag of one ability and lists it.
  static void AddAbility(Unit* unit, Unit::AbilityType ability, GameController* gc);
  // The kind a one-ability enemy becomes (shield has none: enemyMimic).
  static Unit::UnitType KindForAbility(Unit::AbilityType ability);

  // The enemy kinds, in the order a run meets them.
  static const std::array<Unit::UnitType, 10> roster;

  // One enemy of a single-ability `kind` on `tile`, idle at a random frame (the lesson's).
  Unit* SpawnEnemy(Unit::UnitType kind, Tile* tile);

  // Free floor cells, in row order, that the hero does not see in a straight line.
  std::vector<Tile*> GetEnemyCandidateTiles() const;

 private:
  Unit* TakeUnit();
};

}  // namespace sh
