/*
 * Slides a unit one cell at a time until its power is used up or something stops it, then settles
 * it where it rests. On each pass CoMove looks at the next cell and hands it to one check: board
 * edge, occupied cell or cell type. A check that stops the unit either settles the outcome itself
 * or sets movementContinues and starts a follow-up routine that calls Move again with the power
 * left. Land runs when the power ran out with nothing in the way. The tutorial is looked at last,
 * after either ending.
 */
#include "board/MoveUnit.h"

#include <algorithm>

#include "board/AnimationController.h"
#include "board/Bomb.h"
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/MoveHelpers.h"
#include "board/SpikeWall.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/TutorialController.h"

namespace sh {

namespace {
using UT = Unit::UnitType;
using PA = AnimationController::PlayerAnimation;
using EA = AnimationController::EnemyAnimation;

// Passed as sPower, this marks the first movement of a chain, so it cannot also serve as a real
// starting power.
constexpr int kChainStart = 99;
constexpr double kStepSeconds = 0.2;
// A power at this cap doubles to 131072 before it is cut back, well inside the range of int.
constexpr int kMaxRunePower = 1 << 16;

bool IsTutorialStep(const GameController& gc, int step) {
  return gc.IsMode("tutorial") && gc.tutorialController &&
         gc.tutorialController->tutorialStep == step;
}
}  // namespace

// Falls back to the global board when GC was not set; one of the two has to exist before a
// movement starts.
GameController& MoveUnit::Board() const { return GC ? *GC : *GameController::Instance; }

void MoveUnit::Move(Unit::MoveDir dir, int power, int sPower) {
  StartCoroutine(CoMove(dir, power, sPower));
}

Routine MoveUnit::CoMove(Unit::MoveDir dir, int power, int sPower) {
  GameController& gc = Board();
  const std::string name = unit->node()->name;
  Log::Debug("[CoMove] START {0} | dir: {1} | power: {2} | sPower: {3}", name, Name(dir), power,
             sPower);
  bool movementWasInterrupted = false;
  movementContinues = false;
  ++movementsStarted;
  // Move(dir, 3, 99) gives 3 here; a follow-up with power 2 and sPower 3 still gives 3, so the
  // chain's first power survives the hand-over.
  const int startingPower = sPower == kChainStart ? power : sPower;
  int dx = 0;
  int dy = 0;
  Unit::Step(dir, dx, dy);

  // With power 0 the loop is skipped and the unit lands at once. That happens when the last step
  // of a slide ended on a rune.
  for (int i = power; i > 0; --i) {
    if (movementWasInterrupted) {
      Log::Debug("[CoMove] Movement stopped at step {0} | unit pos: ({1},{2})", i, unit->x,
                 unit->y);
      break;
    }
    // Something else killed the unit between two steps: its death has taken it over.
    if (unit->isDying || unit->isDead) {
      // Counting this as an interruption keeps Land from running on a dying unit. A barrel still
      // reaches the kill request below, which ignores it.
      movementWasInterrupted = true;
      break;
    }
    Tile* next = gc.TileAt(unit->x + dx, unit->y + dy);
    if (!next) {
      CheckEndOfBoard();
      movementWasInterrupted = true;
    } else if (next->unit) {
      CheckNextTileForUnit(next, dir, i, startingPower);
      movementWasInterrupted = true;
    } else {
      movementWasInterrupted = CheckTileType(next, dir, i);
      // The wait follows a step that may go on, so power 3 over open floor takes 0.6 seconds
      // before Land.
      if (!movementWasInterrupted) co_await Wait(kStepSeconds);
    }
  }

  Log::Debug("[CoMove] END | movementWasInterrupted: {0} | final pos: ({1},{2})",
             movementWasInterrupted, unit->x, unit->y);
  if (movementWasInterrupted) {
    Log::Debug("[CoMove] Movement was blocked | unit: {0} ({1})", name, Name(unit->unitType));
    // A rune or a pass-by also interrupts this loop, but sets movementContinues, and the barrel
    // then rolls on. A barrel that merely runs out of power goes to Land instead.
    if (unit->unitType == UT::barell && !movementContinues) {
      Log::Debug("[CoMove] Barrel stopped — triggering bomb death");
      RequestKill(gc, unit, Unit::DeathType::bomb);
    }
  } else if (!unit->isDying && !unit->isDead) {
    Land();
  }
  TutorialAfterMovement();
}

void MoveUnit::CheckEndOfBoard() {
  GameController& gc = Board();
  // The stun is requested before the lava test because it can ground a flyer, and the test must
  // see the new isFlying.
  if (unit->unitType != UT::shield && !unit->isStunned) RequestStun(unit, true);
  if (!StandsOnLava(gc, unit) || unit->isFlying) {
    unit->isBusy(false);
    if (unit->unitType == UT::shield) {
      DropShield(gc, unit, true);
      // A shield that was flying over lava passed the test above; DropShield has grounded it
      // since, so the cell is tested again.
      if (StandsOnLava(gc, unit)) RequestKill(gc, unit, Unit::DeathType::lava);
    }
  } else {
    RequestKill(gc, unit, Unit::DeathType::lava);
  }
}

bool MoveUnit::CheckTileType(Tile* next, Unit::MoveDir dir, int i) {
  GameController& gc = Board();
  switch (next->type) {
    case Tile::Type::floor:
    case Tile::Type::exit:
      gc.MoveUnitToTile(unit, next->x, next->y);
      if (next->hasRune && !unit->isFlying && !IsTutorialStep(gc, 26)) {
        movementContinues = true;
        // The step onto the rune is already spent, so i - 1 is handed on. Stepping on with i = 3
        // passes 2, which becomes 4 if the rune points the way the unit was going.
        StartCoroutine(CoRuneRedirect(next, dir, i - 1));
        StartRuneSwitch(next);
        return true;
      }
      return false;
    case Tile::Type::lava:
      gc.MoveUnitToTile(unit, next->x, next->y);
      // A flyer keeps sliding over lava; for any other unit the first lava cell ends the movement.
      if (unit->isFlying) return false;
      RequestKill(gc, unit, Unit::DeathType::lava);
      return true;
    case Tile::Type::wall:
      break;
  }
  // Moving up hits the wall's bottom face, and so on.
  const Unit::MoveDir face = Opposite(dir);
  auto* spikes = next->node()->GetComponent<SpikeWall>();
  // A wall without the component and a wall whose struck face is bare are both treated as a plain
  // bump.
  if (spikes && spikes->HasSpikes(face))
    HitSpikedFace(next, *spikes, face);
  else
    BumpWall();
  return true;
}

// A shield or a bomb uses up the spikes on the struck face. Any other unit dies on them and the
// spikes stay.
void MoveUnit::HitSpikedFace(Tile* wall, SpikeWall& spikes, Unit::MoveDir face) {
  GameController& gc = Board();
  if (unit->unitType == UT::shield) {
    // Unlike a bump into a bare wall, this drop takes nothing off the chain meter.
    DropShield(gc, unit, false);
    unit->isBusy(false);
    // A shield that drops onto lava is lost, wherever it landed.
    if (StandsOnLava(gc, unit)) RequestKill(gc, unit, Unit::DeathType::lava);
  } else if (unit->unitType == UT::bomb) {
    if (auto* bomb = unit->node()->GetComponent<Bomb>()) {
      bomb->StartCoroutine(bomb->CoExplode());
    } else {
      Log::Warning("Bomb without a fuse hit spikes: {0}", unit->node()->name);
      RequestKill(gc, unit, Unit::DeathType::bomb);
    }
  } else {
    RequestKill(gc, unit, Unit::DeathType::spike);
    return;
  }
  spikes.RemoveSpikes(face);
  spikes.UpdateSpikePositions();
  JumpUp(wall->sprite->node());
  gc.SpawnLeapParticle(wall->node()->localPosition);
}

void MoveUnit::BumpWall() {
  GameController& gc = Board();
  if (unit->unitType != UT::shield && !unit->isStunned) RequestStun(unit, true);
  if (unit->unitType == UT::shield) DropShield(gc, unit, true);
  // Read after the stun and the drop, since either may have grounded the unit over lava.
  if (!StandsOnLava(gc, unit) || unit->isFlying)
    unit->isBusy(false);
  else
    RequestKill(gc, unit, Unit::DeathType::lava);
}

void MoveUnit::Land() {
  GameController& gc = Board();
  // This clears the shield's isFlying, so a shield that ends its flight over lava is killed by the
  // test at the bottom.
  if (unit->unitType == UT::shield) DropShield(gc, unit, true);

  if (unit->unitType == UT::player) {
    // Kept before the flag is cleared, because the impact and the meter drain below depend on how
    // the hero arrived.
    const bool wasAirborne = unit->isFlying;
    unit->isFlying = false;
    if (AnimationController* anim = unit->animationController) {
      using A = GameController::ActiveAction;
      if (gc.activeAction == A::idle || gc.activeAction == A::dash)
        anim->PlayPlayer(PA::idle, 99);
      else if (gc.activeAction == A::shield)
        anim->PlayPlayer(PA::shield, 21);
      else if (gc.activeAction == A::hook)
        anim->PlayPlayer(PA::hook, 25);
    }
    // Comes before the lava test, so the neighbours are struck even when the landing kills the
    // hero.
    if (wasAirborne) HookImpact();
    if (StandsOnLava(gc, unit)) {
      Log::Debug("[CoMove] Player landed on lava after hook — killing");
      RequestKill(gc, unit, Unit::DeathType::lava);
      // Leaves the hero busy for its death and skips both the meter drain and the tutorial check.
      return;
    }
    unit->isBusy(false);
    // Every plain bash or dash of the hero's own turn drains the meter by one.
    if (!wasAirborne && gc.isPlayerTurn) gc.RemoveChainMeter(false);
    TutorialAfterLanding();
    return;
  }

  if (!StandsOnLava(gc, unit) || unit->isFlying) {
    Log::Debug("[CoMove] {0} finished moving | final pos: ({1},{2})", unit->node()->name, unit->x,
               unit->y);
    unit->isBusy(false);
    if (unit->SWF && unit->animationController) unit->animationController->PlayEnemy(EA::idle, 99);
  } else {
    Log::Debug("[CoMove] {0} landed on lava — killing", unit->node()->name);
    RequestKill(gc, unit, Unit::DeathType::lava);
  }
}

void MoveUnit::HookImpact() {
  GameController& gc = Board();
  Log::Debug("[CoMove] Hook impact at ({0},{1}) — stunning adjacent units", unit->x, unit->y);
  Engine::Instance().audio().Play("jumpImpact");
  gc.Shake(10.0f, 0.15f);
  // Up, then clockwise round the landing cell.
  constexpr int kDx[] = {0, 1, 1, 1, 0, -1, -1, -1};
  // Pairs with kDx by index, with y growing downwards: from (3,4), k = 0 is (3,3) and k = 1 is
  // (4,3).
  constexpr int kDy[] = {-1, -1, 0, 1, 1, 1, 0, -1};
  for (int k = 0; k < 8; ++k) {
    Tile* tile = gc.TileAt(unit->x + kDx[k], unit->y + kDy[k]);
    if (!tile) continue;
    JumpUp(tile->sprite->node());
    if (tile->type == Tile::Type::floor) gc.SpawnLeapParticle(tile->node()->localPosition);
    Unit* hit = tile->unit;
    if (!hit) continue;
    Log::Debug("[CoMove] Hook impact affecting: {0} ({1}) at ({2},{3})", hit->node()->name,
               Name(hit->unitType), tile->x, tile->y);
    JumpUp(UnitVisual(hit));
    if (!hit->isStunned) RequestStun(hit, true);
    // The stun has grounded a flyer (or destroyed a barrel) by now.
    if (hit->isDead || tile->type != Tile::Type::lava || hit->isFlying) continue;
    Log::Debug("[CoMove] {0} killed by lava after hook impact", hit->node()->name);
    // A flyer that gets here is over lava and no longer flying. The report does not depend on
    // whether its death has already begun.
    if (hit->unitType == UT::enemyFlying) ReportAchievement(gc, "flyingLeap");
    if (!hit->isDying) {
      hit->isBusy(true);
      RequestKill(gc, hit, Unit::DeathType::lava);
    }
  }
}

Routine MoveUnit::CoRuneRedirect(Tile* rune, Unit::MoveDir dir, int power) {
  // The rune's own switch waits longer, so this reads the direction the unit stepped onto.
  co_await Wait(kStepSeconds);
  // The unit may have been killed during the wait, and a dying unit must not start a new movement.
  if (unit->isDying || unit->isDead) co_return;
  const auto runeDir = static_cast<Unit::MoveDir>(rune->runeDir);
  // Runes in a row double again and again; past the board's size more power changes nothing.
  if (runeDir == dir) power = std::min(power * 2, kMaxRunePower);
  // kChainStart makes the redirected power the new starting power: a slide begun with 5 that
  // leaves a rune with 2 counts as started with 2.
  Move(runeDir, power, kChainStart);
}

void MoveUnit::TutorialAfterLanding() {
  GameController& gc = Board();
  TutorialController* tutorial = gc.tutorialController;
  if (!gc.IsMode("tutorial") || !tutorial) return;
  const int step = tutorial->tutorialStep;
  auto standsOn = [this](int x, int y) { return unit->x == x && unit->y == y; };
  // Step 5 runs again without advancing the counter, while the steps below advance it before
  // RunStep. A missed goal keeps the step and allows taps again.
  if (step == 5) {
    if (standsOn(1, 6))
      tutorial->RunStep();
    else
      tutorial->AllowTaps(true);
    return;
  }
  int goalX = 0;
  int goalY = 0;
  if (step == 11) {
    goalX = 3;
    goalY = 1;
  } else if (step == 19) {
    goalX = 8;
    goalY = 4;
  } else if (step == 26) {
    goalX = 2;
    goalY = 8;
  } else {
    return;
  }
  if (standsOn(goalX, goalY)) {
    ++tutorial->tutorialStep;
    tutorial->RunStep();
  } else {
    tutorial->AllowTaps(true);
  }
}

// Called at the end of every unit's movement, so it looks at the board's hero and not at the unit
// that moved. Advancing the counter keeps a later movement from matching step 4 again.
void MoveUnit::TutorialAfterMovement() {
  GameController& gc = Board();
  const Unit* hero = gc.player;
  if (!hero || !IsTutorialStep(gc, 4) || hero->x != 1 || hero->y != 6) return;
  Log::Debug("[CoMove] Tutorial step 4 complete — player at (1,6)");
  TutorialController* tutorial = gc.tutorialController;
  tutorial->RemoveAllTextBubbles();
  tutorial->RemoveAllTutorialArrows();
  ++tutorial->tutorialStep;
  tutorial->RunStep();
}

}  // namespace sh
