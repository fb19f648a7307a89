#include "enemies/AI.h"

#include <algorithm>

#include "board/AnimationController.h"
#include "board/GameController.h"
#include "board/RuneTile.h"

namespace sh {

bool AI::CheckIfUnitCanAttack(bool /*canSetAbility*/) const {
  // No kind has an attack behaviour wired yet, so none can attack.
  return false;
}

void AI::Attack() {
  unit->isBusy(true);
  unit->isBusy(false);
}

void AI::Move() {
  unit->isBusy(true);
  StartCoroutine(CoMoveTo(gc->player));
}

void AI::UpdateMimicAbilityType() {
  auto& abilities = unit->abilityTypes;
  if (abilities.size() < 2) return;
  if (std::find(abilities.begin(), abilities.end(), Unit::AbilityType::shield) != abilities.end())
    return;
  if (++abilityCounter < 3) return;
  abilityCounter = 0;
  nextAbilityType = nextAbilityType == abilities[0] ? abilities[1] : abilities[0];
  if (unit->animationController) unit->animationController->UpdateMimicAbility(nextAbilityType);
}

Location AI::GetSmartMoveLocation(Unit* /*target*/) const {
  // Path search and the kinds' move rules come with the enemies; until then they hold still.
  return Location{unit->x, unit->y};
}

Routine AI::CoMoveTo(Unit* unitToMoveTo) {
  Location to = GetSmartMoveLocation(unitToMoveTo);
  gc->StartCoroutine(gc->CoMoveTo(unit, to.x, to.y));
  Tile* from = gc->GetTile(unit);
  Tile* next = gc->TileAt(to.x, to.y);
  if (from != next) {
    gc->Report(BoardEvent{.kind = BoardEvent::Kind::move,
                          .unitId = unit->ID,
                          .x = unit->x,
                          .y = unit->y,
                          .toX = to.x,
                          .toY = to.y});
    if (from && from->unit == unit) from->unit = nullptr;
    next->unit = unit;
    unit->x = to.x;
    unit->y = to.y;
  }
  if (next->hasRune && !unit->isFlying) {
    if (auto* rune = next->node()->GetComponent<RuneTile>()) rune->StartCoroutine(rune->CoSwitch());
  }
  co_await Wait(0.21);
  unit->isBusy(false);
}

}  // namespace sh
