#pragma once
// Helpers for enemy attack tests on a hand-drawn board: make an enemy attack as the
// turn engine does, build a mimic, read what the board reported.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameController.h"
#include "enemies/AI.h"
#include "player/HeroTurn.h"
#include "support/ManualBoard.h"
#include "world/SpawnController.h"

namespace sh::test {

inline AI* AiOf(const Unit* u) { return u->node()->GetComponent<AI>(); }

// A mimic with two abilities, the first one active, as spawning leaves it.
inline Unit* PlaceMimic(ManualBoard& board, Unit::AbilityType first, Unit::AbilityType second,
                        int x, int y) {
  Unit* mimic = board.PlaceEnemy(Unit::UnitType::enemyMimic, x, y);
  mimic->abilityTypes.clear();
  SpawnController::AddAbility(mimic, first, &board.gc());
  SpawnController::AddAbility(mimic, second, &board.gc());
  AiOf(mimic)->nextAbilityType = first == Unit::AbilityType::shield ? second : first;
  return mimic;
}

// Asks the check and, on a yes, attacks as the turn engine does; runs until the attacker is
// free again and the board has settled. False when the check said no.
inline bool AttackNow(ManualBoard& board, Unit* attacker, int maxFrames = 1200) {
  AI* ai = AiOf(attacker);
  if (!ai->CheckIfUnitCanAttack(true)) return false;
  attacker->canAct = false;
  ai->Attack();
  EXPECT_TRUE(attacker->isBusy() || attacker->isDead) << "the attack holds its unit";
  auto free = [attacker] { return !attacker->isBusy(); };
  EXPECT_TRUE(board.engine().RunUntil(free, maxFrames)) << attacker->node()->name << " stays busy";
  board.engine().RunFrames(120);
  return true;
}

inline int CountEvents(const GameController& gc, BoardEvent::Kind kind, int unitId = -1) {
  int n = 0;
  for (const BoardEvent& e : gc.events)
    if (e.kind == kind && (unitId < 0 || e.unitId == unitId)) ++n;
  return n;
}

// Damage the hero took from `attacker`.
inline int DamageFrom(const GameController& gc, const Unit* attacker) {
  int n = 0;
  for (const BoardEvent& e : gc.events)
    if (e.kind == BoardEvent::Kind::damage && e.otherId == attacker->ID) n += e.value;
  return n;
}

inline bool StandsAt(ManualBoard& board, const Unit* u, int x, int y) {
  return u->x == x && u->y == y && board.At(x, y)->unit == u;
}

}  // namespace sh::test
