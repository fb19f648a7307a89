/*
 * Carries out an enemy's move and switches a mimic between two abilities. Move sets the busy flag
 * and starts one of two routines, and the routine clears the flag when it ends. CoMoveTo gets its
 * cell from GetSmartMoveLocation, whose rule for a mimic depends on the `nextAbilityType` set
 * here.
 */
#include "enemies/AI.h"

#include <algorithm>

#include "board/AnimationController.h"
#include "board/GameController.h"
#include "board/RuneTile.h"
#include "platform/engine/Log.h"

namespace sh {

void AI::Move() {
  unit->isBusy(true);
  if (unit->unitType == Unit::UnitType::enemyLeaper)
    StartCoroutine(CoLeapTo(gc->player));
  else
    StartCoroutine(CoMoveTo(gc->player));
}

void AI::UpdateMimicAbilityType() {
  auto& abilities = unit->abilityTypes;
  if (abilities.size() < 2) return;
  if (std::find(abilities.begin(), abilities.end(), Unit::AbilityType::shield) != abilities.end())
    return;
  // Two calls only count; the third resets the counter and swaps, so the ability changes on calls
  // 3, 6, 9.
  if (++abilityCounter < 3) return;
  abilityCounter = 0;
  nextAbilityType = nextAbilityType == abilities[0] ? abilities[1] : abilities[0];
  if (unit->animationController) unit->animationController->UpdateMimicAbility(nextAbilityType);
}

Routine AI::CoMoveTo(Unit* unitToMoveTo) {
  Location to = GetSmartMoveLocation(unitToMoveTo);
  Tile* from = gc->GetTile(unit);
  Tile* next = gc->TileAt(to.x, to.y);
  // A cell off the board or held by another unit would break the one-unit-per-cell rule.
  if (!next || (next->unit && next->unit != unit)) {
    Log::Error("{0} cannot step to {1}/{2}; it stays", unit->node()->name, to.x, to.y);
    to = Here();
    next = from;
  }
  if (next) gc->StartCoroutine(gc->CoMoveTo(unit, to.x, to.y));
  if (next && from != next) {
    // Reported before `x` and `y` change, because the event carries the old cell as well as the
    // new one.
    gc->Report(BoardEvent{.kind = BoardEvent::Kind::move,
                          .unitId = unit->ID,
                          .x = unit->x,
                          .y = unit->y,
                          .toX = to.x,
                          .toY = to.y});
    // Cleared only while it still points to this unit, so another unit's link survives.
    if (from && from->unit == unit) from->unit = nullptr;
    next->unit = unit;
    unit->x = to.x;
    unit->y = to.y;
  }
  // A rune turns whenever a walker ends its move on it, even without leaving the cell.
  if (next && next->hasRune && !unit->isFlying) {
    if (auto* rune = next->node()->GetComponent<RuneTile>()) rune->StartCoroutine(rune->CoSwitch());
  }
  co_await Wait(0.21);
  unit->isBusy(false);
}

}  // namespace sh
