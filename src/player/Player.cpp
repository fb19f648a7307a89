#include "player/Player.h"

#include "board/GameController.h"
#include "board/Unit.h"
#include "enemies/AI.h"
#include "platform/Engine.h"
#include "player/UIController.h"

namespace sh {

namespace {
bool HasAbility(const Unit* u, Unit::AbilityType a) {
  for (auto t : u->abilityTypes)
    if (t == a) return true;
  return false;
}

Unit::DeathType DeathTypeFrom(const Unit* hero, const Unit* attacker) {
  using T = Unit::UnitType;
  if (!attacker || attacker == hero) return Unit::DeathType::melee;
  switch (attacker->unitType) {
    case T::bomb:
      return Unit::DeathType::bomb;
    case T::enemyArcher:
      return Unit::DeathType::ranged;
    case T::enemyMelee:
    case T::enemyBlocker:
    case T::enemyLeaper:
      return Unit::DeathType::melee;
    case T::enemyMimic:
      if (HasAbility(attacker, Unit::AbilityType::ranged)) return Unit::DeathType::ranged;
      if (HasAbility(attacker, Unit::AbilityType::meele)) return Unit::DeathType::melee;
      return Unit::DeathType::lava;
    default:
      return Unit::DeathType::lava;
  }
}
}  // namespace

void Player::RemoveHealth(int amount, Unit* attacker) {
  GameController* gc = GC ? GC : GameController::Instance;
  if (!gc) return;
  Engine& engine = Engine::Instance();
  gc->SpawnEffect("bloodParticle", gc->unitAnchor, unit->node()->localPosition,
                  gc->layerManager->GetNextHighestSortingLayer() + 25);
  gc->Shake(8.0f, 0.2f);
  engine.audio().Play("playerHit");
  if (!gc->IsMode("tutorial")) {
    gc->playerHealth -= amount;
    gc->Report(BoardEvent{.kind = BoardEvent::Kind::damage,
                          .unitId = unit->ID,
                          .otherId = attacker ? attacker->ID : 0,
                          .value = amount});
  }
  gc->RemoveChainMeter(true);
  if (gc->uiController) gc->uiController->UpdateUI();
  if (gc->playerHealth <= 0)
    gc->StartCoroutine(gc->CoKillUnit(unit, DeathTypeFrom(unit, attacker)));
}

}  // namespace sh
