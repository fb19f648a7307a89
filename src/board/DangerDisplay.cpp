// Tints the cells the enemies and ripe bombs threaten during the hero's turn.
#include <array>

#include "board/Bomb.h"
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/SettingsKeys.h"
#include "enemies/AI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"

namespace sh {

namespace {
using T = Tile::Type;
using UT = Unit::UnitType;
using AB = Unit::AbilityType;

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

// Calls `mark` on every cell an enemy or a ripe bomb threatens, as often and in the order the
// threats are found.
template <class Mark>
void ForEachThreatenedTile(const GameController& gc, Mark mark) {
  const std::vector<T> lavaWall{T::lava, T::wall};
  auto markAll = [&mark](const std::vector<Tile*>& tiles) {
    for (Tile* t : tiles) mark(t);
  };
  for (Unit* u : gc.units) {
    bool threat = (u->isEnemy && !u->isStunned && !u->isDead) || u->unitType == UT::bomb;
    if (!threat) continue;
    Tile* at = gc.GetTile(u);
    if (!at) continue;
    if (u->unitType == UT::bomb) {
      const Bomb* bomb = u->node()->GetComponent<Bomb>();
      int timer = bomb ? bomb->bombTimer : 0;
      Log::Debug("Check {0} {1} Timer: {2}", u->node()->name, Name(u->unitType), timer);
      if (timer == 1) markAll(gc.GetFreeAdjacentTiles(at, lavaWall));
      continue;
    }
    switch (ThreatKind(u)) {
      case UT::enemyMelee:
      case UT::enemyBlocker:
        markAll(gc.GetFreeAdjacentTiles(at, lavaWall));
        break;
      case UT::enemyArcher:
      case UT::enemyFlying:
        markAll(gc.GetTilesInLineOfSight(at, {T::wall}, {UT::shield, UT::bomb}, false, false));
        break;
      case UT::enemyRam:
        markAll(gc.GetTilesInLineOfSight(at, {T::wall, T::lava}, {}, false, false));
        break;
      case UT::enemyHook:
        markAll(gc.GetTilesInLineOfSight(at, {T::wall}, {}, false, false));
        break;
      case UT::enemyLeaper:
        markAll(gc.GetFreeAdjacentTiles(at, lavaWall));
        if (u->canCrackAfterLeap)
          for (Tile* landing : gc.GetLeapTiles(at, {T::wall, T::lava}))
            markAll(gc.GetFreeAdjacentTiles(landing, lavaWall));
        break;
      case UT::enemyObstructor:
        for (Tile* t : gc.GetTilesInLineOfSight(at, {T::wall, T::lava}, {}, false, false))
          if (GameController::GetTileDistance(at, t) >= 2) mark(t);
        break;
      default:
        break;  // gator, waller, a mimic with bomb or shield
    }
  }
}
}  // namespace

void GameController::ToggleDangerTileDisplay(bool isActive) {
  Log::Debug("Toggle Danger Display {0}", isActive);
  Tweener& tweens = Tweener::Current();
  if (!isActive) {
    for (auto& column : grid)
      for (Tile* tile : column)
        if (tile) tile->ToggleTileDanger(false, false, tweens);
    return;
  }
  const Preferences& prefs = Engine::Instance().prefs;
  if (prefs.GetBool("hideDangerTiles", false)) return;
  const bool marks = prefs.GetBool(settings::kDangerMarks, false);
  // A cell two enemies threaten is tinted once: a second fade, from the same colour to the same
  // tint at the same time, would only add a tween to every frame.
  std::array<bool, gridWidth * gridHeight> tinted{};
  ForEachThreatenedTile(*this, [&tinted, marks, &tweens](Tile* t) {
    bool& done = tinted[static_cast<size_t>(t->y * gridWidth + t->x)];
    if (done) return;
    done = true;
    t->ToggleTileDanger(true, marks, tweens);
  });
}

void GameController::DangerCells(std::array<bool, gridWidth * gridHeight>& cells) const {
  cells.fill(false);
  ForEachThreatenedTile(*this, [&cells](const Tile* t) { cells[t->y * gridWidth + t->x] = true; });
}

}  // namespace sh
