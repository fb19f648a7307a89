/*
 * Turns the hero to face left or right and applies the hits taken. A hit shows its effects first,
 * then lowers the health kept on the board, or only explains itself during the lesson, and finally
 * starts the hero's death if no health is left, with a death type chosen from the attacker.
 */
#include "player/Player.h"

#include "board/GameController.h"
#include "board/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/TutorialController.h"
#include "player/TutorialSteps.h"
#include "player/UIController.h"

namespace sh {

namespace {
bool HasAbility(const Unit* u, Unit::AbilityType a) {
  for (auto t : u->abilityTypes)
    if (t == a) return true;
  return false;
}

// A missing attacker counts as lava, and so does a type not listed here.
Unit::DeathType DeathTypeFrom(const Unit* hero, const Unit* attacker) {
  using T = Unit::UnitType;
  if (attacker == hero) return Unit::DeathType::melee;
  if (!attacker) return Unit::DeathType::lava;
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
      // A mimic with both abilities counts as ranged, since that is asked first.
      if (HasAbility(attacker, Unit::AbilityType::ranged)) return Unit::DeathType::ranged;
      if (HasAbility(attacker, Unit::AbilityType::meele)) return Unit::DeathType::melee;
      return Unit::DeathType::lava;
    default:
      return Unit::DeathType::lava;
  }
}
}  // namespace

GameController* Player::Board() const { return GC ? GC : GameController::Instance; }

// Anything other than "right" turns the hero left, "up" and "down" included.
void Player::Turn(const std::string& dir) {
  const bool right = dir == "right";
  unit->node()->localScale = Vec2{right ? 1.0f : -1.0f, 1.0f};
  unit->turnDir = right ? "right" : "left";
}

void Player::RemoveHealth(int amount, Unit* attacker) {
  GameController* gc = Board();
  if (!gc) return;
  // A negative amount would add health. Zero passes and still plays the hit.
  if (amount < 0) {
    Log::Warning("RemoveHealth: ignoring a negative amount {0}", amount);
    return;
  }
  Engine& engine = Engine::Instance();
  gc->SpawnEffect("bloodParticle", gc->unitAnchor, unit->node()->localPosition,
                  gc->layerManager->GetNextHighestSortingLayer() + 25);
  gc->Shake(8.0f, 0.2f);
  engine.audio().Play("playerHit");
  if (tutorial::Active(gc)) {
    // The lesson cannot be lost: a hit only explains itself.
    if (TutorialController* lesson = gc->tutorialController)
      lesson->StartCoroutine(
          lesson->CoCreateTimedTextBubble(UIController::Text("tutorial.step.8.1"),
                                          TutorialController::LessonPoint(0.0f, 0.0f), 0.0));
  } else {
    gc->playerHealth -= amount;
    gc->Report(BoardEvent{.kind = BoardEvent::Kind::damage,
                          .unitId = unit->ID,
                          .otherId = attacker ? attacker->ID : 0,
                          .value = amount});
  }
  // Runs for lesson hits as well, although those cost no health.
  gc->RemoveChainMeter(true);
  if (gc->uiController) gc->uiController->UpdateUI();
  // Health is not held at zero: with 1 left, a hit of 2 gives -1, so the test covers negatives
  // too.
  if (gc->playerHealth <= 0)
    gc->StartCoroutine(gc->CoKillUnit(unit, DeathTypeFrom(unit, attacker)));
}

}  // namespace sh
