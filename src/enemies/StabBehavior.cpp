/*
 * Strikes a hero on a neighbouring floor cell. The check and the routine both ask GetUnitsNextTo,
 * so they agree on the reach. Attack starts the routine without a look of its own, and the routine
 * clears the busy flag even when the hero is no longer there.
 */
#include "enemies/StabBehavior.h"

#include <algorithm>

#include "enemies/AttackSteps.h"
#include "player/Player.h"

namespace sh {

namespace {
using EA = AnimationController::EnemyAnimation;

// Seconds from the swing to the hit, and from the hit to the idle pose (none: keep the pose).
struct StabTimeline {
  // Counted after the fixed 0.2 s in CoAttack, so a blocker hits 0.31 s after its pose begins and
  // the others after 0.5 s.
  double toHit;
  double toIdle;
};

StabTimeline TimelineOf(Unit::UnitType kind) {
  if (kind == Unit::UnitType::enemyBlocker) return {0.11, 0.31};
  if (kind == Unit::UnitType::enemyMimic) return {0.3, -1.0};
  return {0.3, 0.6};
}
}  // namespace

std::vector<Unit*> StabBehavior::GetUnitsNextTo() const {
  constexpr int kDx[] = {1, -1, 0, 0};
  constexpr int kDy[] = {0, 0, -1, 1};
  std::vector<Unit*> next;
  for (int d = 0; d < 4; ++d) {
    const Tile* t = gc->TileAt(unit->x + kDx[d], unit->y + kDy[d]);
    // Only floor counts, so a unit above lava is out of reach.
    if (t && t->type == Tile::Type::floor && t->unit) next.push_back(t->unit);
  }
  return next;
}

bool StabBehavior::CheckIfCanStabPlayer() const {
  const Unit* hero = gc->player;
  if (!hero || hero->isDead) return false;
  std::vector<Unit*> next = GetUnitsNextTo();
  return std::find(next.begin(), next.end(), hero) != next.end();
}

void StabBehavior::Attack() { StartCoroutine(CoAttack()); }

Routine StabBehavior::CoAttack() {
  Unit* hero = gc->player;
  std::vector<Unit*> next = GetUnitsNextTo();
  if (hero && std::find(next.begin(), next.end(), hero) != next.end()) {
    const StabTimeline timeline = TimelineOf(unit->unitType);
    FaceTowards(*unit, *hero);
    Pose(*unit, EA::attack);
    co_await Wait(0.2);
    PlaySound("flyingMove");
    co_await Wait(timeline.toHit);
    // The hero's place was settled before the waits and is not asked again here.
    if (Player* player = HeroOf(*gc)) player->RemoveHealth(1, unit);
    if (timeline.toIdle >= 0.0) {
      co_await Wait(timeline.toIdle);
      Pose(*unit, EA::idle);
    }
  }
  unit->isBusy(false);
}

}  // namespace sh
