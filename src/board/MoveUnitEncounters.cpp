// What a moving unit does when the next cell holds another unit: it passes a
// hooking unit, the hero and the shield come together, or it collides.
#include <algorithm>

#include "board/AnimationController.h"
#include "board/GameController.h"
#include "board/MoveHelpers.h"
#include "board/MoveUnit.h"
#include "platform/engine/Engine.h"
#include "player/PushUnit.h"
#include "player/TutorialController.h"
#include "player/UIController.h"

namespace sh {

namespace {
using UT = Unit::UnitType;
using PA = AnimationController::PlayerAnimation;

// Equals the wait between two steps in CoMove, so a follow-up keeps the rhythm of an unbroken
// slide.
constexpr double kStepSeconds = 0.2;

// The hero's flags and the active action change before the UI calls, so whatever those read is
// already the new state.
void TakeShield(GameController& gc, Unit* hero) {
  hero->hasShield = true;
  hero->isDashing = false;
  gc.activeAction = GameController::ActiveAction::idle;
  if (hero->animationController) hero->animationController->PlayPlayer(PA::idle, 99);
  if (UIController* ui = gc.uiController) {
    ui->ToggleDashButton(false);
    ui->UpdateButtonUI();
    ui->ToggleActiveButton();
  }
}

// The shield unit leaves the board for good: off its cell, out of the list, back to the pool.
void RemoveShield(GameController& gc, Unit* shield) {
  // The link is cleared only while the cell still holds this shield, and before the node goes back
  // to the pool.
  if (Tile* cell = gc.GetTile(shield); cell && cell->unit == shield) cell->unit = nullptr;
  std::erase(gc.units, shield);
  Engine::Instance().pool.Despawn(shield->node());
}

// Starts the drawn motion and reports the move, but changes neither cells nor coordinates. The
// caller must update those afterwards, since the report takes the unit's present x and y as the
// origin.
void StartVisualStep(GameController& gc, Unit* unit, int x, int y) {
  if (unit->moveUnit)
    unit->moveUnit->StartCoroutine(gc.CoMoveTo(unit, x, y));
  else
    gc.StartCoroutine(gc.CoMoveTo(unit, x, y));
  gc.Report(BoardEvent{.kind = BoardEvent::Kind::move,
                       .unitId = unit->ID,
                       .x = unit->x,
                       .y = unit->y,
                       .toX = x,
                       .toY = y});
}
}  // namespace

// The order of the tests matters: a passable unit is dealt with first, then the hero and shield
// pair, and what remains is a collision.
void MoveUnit::CheckNextTileForUnit(Tile* next, Unit::MoveDir dir, int i, int startingPower) {
  Unit* other = next->unit;
  const bool heroAndShield = (unit->unitType == UT::player && other->unitType == UT::shield) ||
                             (unit->unitType == UT::shield && other->unitType == UT::player);

  if (other->isPassable) {
    // One pass uses the flag up, so the next unit to arrive collides.
    other->isPassable = false;
    if (other->unitType == UT::player && unit->unitType == UT::shield)
      CatchShield(other);
    else
      PassBy(other, dir, i, startingPower);
    return;
  }

  if (heroAndShield) {
    MeetShield(other);
    return;
  }

  if (unit->unitType == UT::enemyRam && unit->animationController)
    unit->animationController->PlayEnemy(AnimationController::EnemyAnimation::idle, 99);
  if (unit->unitType == UT::barell) {
    // A rolling barrel stuns what it hits; its own stop then blows it up.
    RequestStun(other, true);
  } else if (PushUnit* push = unit->pushUnit) {
    // From here the push routine carries the collision on; a unit without a push component is
    // released at once in the branch below.
    push->StartCoroutine(push->CoPushUnit(dir, unit, other, i, startingPower));
  } else {
    unit->isBusy(false);
  }
}

void MoveUnit::PassBy(Unit* other, Unit::MoveDir dir, int i, int startingPower) {
  GameController& gc = Board();
  Engine::Instance().audio().Play("passby");
  if (other->unitType == UT::player && other->animationController)
    other->animationController->PlayPlayer(PA::hook, 25);

  // Both cells are looked up before the coordinates are swapped. MoveUnitToTile would not do here,
  // as it expects to overwrite the target cell's link, and both units must keep a cell.
  Tile* moverCell = gc.GetTile(unit);
  Tile* otherCell = gc.GetTile(other);
  // Both visual steps read the old cells, so they start before the links swap.
  StartVisualStep(gc, unit, otherCell->x, otherCell->y);
  StartVisualStep(gc, other, moverCell->x, moverCell->y);
  moverCell->unit = other;
  otherCell->unit = unit;
  // With the mover at (2,3) and the other at (3,3), the mover ends at (3,3) and the other at
  // (2,3), matching the cell links set above.
  std::swap(unit->x, other->x);
  std::swap(unit->y, other->y);

  // CoMove sees an interruption, and this tells it the unit is still under way; without it a
  // passing barrel would blow up.
  movementContinues = true;
  // The swap cost one step, so i - 1 is left. Unlike a rune, a pass-by keeps the chain's starting
  // power.
  StartCoroutine(CoAfterPassBy(other, dir, i - 1, startingPower));
}

Routine MoveUnit::CoAfterPassBy(Unit* other, Unit::MoveDir dir, int power, int startingPower) {
  co_await Wait(kStepSeconds);
  GameController& gc = Board();
  if (!unit->isDying && !unit->isDead) {
    // CheckTileType was never asked about the swapped cell, so its lava is tested here before the
    // unit goes on.
    if (!StandsOnLava(gc, unit) || unit->isFlying)
      Move(dir, power, startingPower);
    else
      RequestKill(gc, unit, Unit::DeathType::lava);
  }
  // The other unit was moved onto the mover's old cell, which may be lava if the mover had been
  // flying over it.
  if (!other->isDead && StandsOnLava(gc, other) && !other->isFlying)
    RequestKill(gc, other, Unit::DeathType::lava);
}

void MoveUnit::CatchShield(Unit* hero) {
  GameController& gc = Board();
  Engine::Instance().audio().Play("shieldPickup");
  TakeShield(gc, hero);
  // The moving unit is the shield itself and is despawned here, so the tutorial part below works
  // from the board alone. This catch adds nothing to the chain meter, unlike MeetShield.
  RemoveShield(gc, unit);
  if (gc.IsMode("tutorial") && gc.tutorialController && gc.tutorialController->tutorialStep == 30) {
    TutorialController* tutorial = gc.tutorialController;
    tutorial->RemoveAllTextBubbles();
    tutorial->RemoveAllTutorialArrows();
    ++tutorial->tutorialStep;
    tutorial->RunStep();
  }
}

void MoveUnit::MeetShield(Unit* other) {
  GameController& gc = Board();
  Engine::Instance().audio().Play("shieldPickup");
  // Either of the two may be the mover. Both cases add to the meter and give the hero the shield,
  // but the hero changes cell only if it was the one moving.
  const bool heroMoved = unit->unitType == UT::player;
  Unit* hero = heroMoved ? unit : other;
  Unit* shield = heroMoved ? other : unit;
  gc.AddChainMeter(false, hero->node()->localPosition);
  TakeShield(gc, hero);
  // Looked up while the shield is still on the board, because the hero needs the cell after the
  // shield is gone.
  Tile* shieldCell = gc.GetTile(shield);
  RemoveShield(gc, shield);
  if (!heroMoved) return;
  // RemoveShield has emptied the cell, so the hero can take it without overwriting another unit's
  // link.
  gc.MoveUnitToTile(hero, shieldCell->x, shieldCell->y);
  // The meeting interrupts CoMove, so Land does not run and will not clear the busy flag. This
  // routine clears it once the step has had its time.
  StartCoroutine(CoReleaseAfterPickup());
}

Routine MoveUnit::CoReleaseAfterPickup() {
  co_await Wait(kStepSeconds);
  unit->isBusy(false);
}

}  // namespace sh
