// Tints the cells the enemies and ripe bombs threaten during the hero's turn.
#include "board/Bomb.h"
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "enemies/AI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sh {

namespace {
using T = Tile::Type;
using UT = Unit::UnitType;
using AB = Unit::AbilityType;

void Tint(const std::vector<Tile*>& tiles) {
  for (Tile* t : tiles) t->ToggleTileDanger(true);
}

// The kind whose threat a unit shows: a mimic shows the kind of its active ability.
UT ThreatKind(const Unit* u) {
  if (u->unitType != UT::enemyMimic) return u->unitType;
  const AI* ai = u->node()->GetComponent<AI>();
  switch (ai ? ai->nextAbilityType : AB::shield) {
    case AB::meele:
      return UT::enemyMelee;
    case AB::ranged:
    case AB::teleport:
      return UT::enemyArcher;
    case AB::push:
      return UT::enemyRam;
    case AB::hook:
      return UT::enemyHook;
    case AB::bomb:
    case AB::shield:
      break;
  }
  return UT::enemyWaller;  // threatens nothing
}
}  // namespace

void GameController::ToggleDangerTileDisplay(bool isActive) {
  Log::Debug("Toggle Danger Display {0}", isActive);
  if (!isActive) {
    for (auto& column : grid)
      for (Tile* tile : column)
        if (tile) tile->ToggleTileDanger(false);
    return;
  }
  if (Engine::Instance().prefs.GetBool("hideDangerTiles", false)) return;

  const std::vector<T> lavaWall{T::lava, T::wall};
  for (Unit* u : units) {
    bool threat = (u->isEnemy && !u->isStunned && !u->isDead) || u->unitType == UT::bomb;
    if (!threat) continue;
    Tile* at = GetTile(u);
    if (!at) continue;
    if (u->unitType == UT::bomb) {
      const Bomb* bomb = u->node()->GetComponent<Bomb>();
      int timer = bomb ? bomb->bombTimer : 0;
      Log::Debug("Check {0} {1} Timer: {2}", u->node()->name, Name(u->unitType), timer);
      if (timer == 1) Tint(GetFreeAdjacentTiles(at, lavaWall));
      continue;
    }
    switch (ThreatKind(u)) {
      case UT::enemyMelee:
      case UT::enemyBlocker:
        Tint(GetFreeAdjacentTiles(at, lavaWall));
        break;
      case UT::enemyArcher:
      case UT::enemyFlying:
        Tint(GetTilesInLineOfSight(at, {T::wall}, {UT::shield, UT::bomb}, false, false));
        break;
      case UT::enemyRam:
        Tint(GetTilesInLineOfSight(at, {T::wall, T::lava}, {}, false, false));
        break;
      case UT::enemyHook:
        Tint(GetTilesInLineOfSight(at, {T::wall}, {}, false, false));
        break;
      case UT::enemyLeaper:
        Tint(GetFreeAdjacentTiles(at, lavaWall));
        if (u->canCrackAfterLeap)
          for (Tile* landing : GetLeapTiles(at, {T::wall, T::lava}))
            Tint(GetFreeAdjacentTiles(landing, lavaWall));
        break;
      case UT::enemyObstructor:
        for (Tile* t : GetTilesInLineOfSight(at, {T::wall, T::lava}, {}, false, false))
          if (GetTileDistance(at, t) >= 2) t->ToggleTileDanger(true);
        break;
      default:
        break;  // gator, waller, a mimic with bomb or shield
    }
  }
}

}  // namespace sh
