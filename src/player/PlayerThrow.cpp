// The shield throw: the shield flies along the line, or, with a unit right in
// front, pushes it away point-blank and drops where it stood.
#include "board/AnimationController.h"
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/MoveUnit.h"
#include "board/StunUnit.h"
#include "platform/engine/Engine.h"
#include "player/Player.h"
#include "player/PushUnit.h"
#include "player/UIController.h"
#include "world/SpawnController.h"

namespace sh {

namespace {
using PA = AnimationController::PlayerAnimation;

void Pose(Unit* hero, PA anim) {
  if (hero->animationController) hero->animationController->PlayPlayer(anim);
}

// Puts the shield on `cell` as a unit of the board.
void LayShield(GameController* gc, Unit* shield, Tile* cell, bool flying) {
  shield->node()->localPosition = GameController::UnitPosition(cell->x, cell->y);
  // The shield is not added to the unit list here; both callers do that themselves.
  cell->unit = shield;
  shield->ID = gc->GetID();
  shield->unitType = Unit::UnitType::shield;
  shield->isFlying = flying;
  shield->x = cell->x;
  shield->y = cell->y;
  shield->sprite->spriteName = flying ? "shieldFlying" : "shield";
  shield->SetDrawOrder(cell->sprite->sortingOrder + 2);
  shield->node()->name = "shield / " + std::to_string(shield->ID);
}
}  // namespace

Routine Player::CoThrow(Unit::MoveDir dir, int power) {
  GameController* gc = Board();
  if (!gc) co_return;
  Engine& engine = Engine::Instance();
  UIController* ui = gc->uiController;
  if (ui) {
    // Paths that end with the hero keeping the shield must switch this back to false.
    ui->ToggleDashButton(true);
    ui->UpdateButtonUI();
    ui->ToggleActiveButton();
  }

  Unit* shield = engine.pool.Spawn("Unit", gc->unitAnchor)->GetComponent<Unit>();
  shield->unitType = Unit::UnitType::shield;
  shield->sprite->spriteName = "shieldFlying";
  // Spawned invisible, since it is not yet known whether it will fly, drop or go back to the pool.
  // The alpha is raised when it starts its flight or is laid down.
  shield->sprite->color.a = 0.0f;
  shield->canBeStunned = false;
  shield->isObstacle = false;
  SpawnController::AddUnitComponents(shield, gc);

  int dx = 0;
  int dy = 0;
  Unit::Step(dir, dx, dy);
  Tile* square = gc->TileAt(unit->x + dx, unit->y + dy);
  if (!square) {
    // Targeting never offers a throw off the board; keep the shield.
    engine.pool.Despawn(shield->node());
    if (ui) ui->ToggleDashButton(false);
    unit->isBusy(false);
    co_return;
  }

  if (!square->unit) {
    // The shield occupies the first square before it flies, so the cell and the unit list already
    // know it during the short wait below.
    LayShield(gc, shield, square, true);
    unit->hasShield = false;
    gc->activeAction = GameController::ActiveAction::idle;
    Pose(unit, PA::shieldThrow);
    if (ui) ui->UpdateButtonUI();
    gc->units.push_back(shield);
    co_await Wait(0.1);
    if (!shield->moveUnit) {
      // The shield went off the board before it flew (a bomb blew on its first square).
      unit->isBusy(false);
      Pose(unit, PA::idle);
      if (ui) ui->ToggleActiveButton();
      co_return;
    }

    shield->sprite->color.a = 1.0f;
    // Set before the move starts, so the landing test cannot pass before the flight has begun.
    shield->isBusy(true);
    // The first square is already covered by laying the shield there: a power of 3 leaves 2
    // squares to fly.
    shield->moveUnit->Move(dir, power - 1, 99);
    auto landed = [shield] { return !shield->isBusy(); };
    co_await WaitUntil(landed);
    unit->isBusy(false);
    Pose(unit, PA::idle);
    if (ui) ui->ToggleActiveButton();
    co_return;
  }

  Unit* target = square->unit;
  // The reply slot is reset to "no" before asking. A target that is dying, dead or without a push
  // component is not asked, and so counts as refusing.
  unit->waitingFoResponse = true;
  unit->canBePushed = false;
  // The push check does not count a stunned unit as a blocker, so the stun is started before the
  // question is asked.
  if (!target->isStunned && target->stunUnit)
    target->stunUnit->StartCoroutine(target->stunUnit->CoToggleStun(target, true));
  // A unit that died of the stun (a flier over lava) cannot be pushed.
  if (!target->isDead && !target->isDying && target->pushUnit) {
    PushUnit* push = target->pushUnit;
    // The hero is both pusher and asker, so the answer lands in the hero's flags even when it
    // comes from a unit further down the line.
    push->StartCoroutine(push->CoCheckIfUnitIsPushable(dir, target, unit, unit));
    Unit* hero = unit;
    // The death of the target also ends the wait, so the hero does not hang on an answer that may
    // not come.
    auto answered = [hero, target] { return !hero->waitingFoResponse || target->isDead; };
    co_await WaitUntil(answered);
  }
  // Closes the slot when the wait ended by death or no question was asked.
  unit->waitingFoResponse = false;
  const bool pushable = unit->canBePushed && !target->isDead && !target->isDying;
  gc->AddChainMeter(false, unit->node()->localPosition);

  if (pushable) {
    // Busy before the move, so the settling wait below cannot end early.
    target->isBusy(true);
    gc->Report(BoardEvent{.kind = BoardEvent::Kind::push,
                          .unitId = unit->ID,
                          .otherId = target->ID,
                          .value = power,
                          .text = std::string(Name(dir))});
    target->moveUnit->Move(dir, power, 99);
    Pose(unit, PA::shieldThrow);
    co_await Wait(0.1);

    // The short wait gave the pushed unit time to leave. The shield may drop only on an empty
    // square, or it would overwrite the unit standing there.
    if (!square->unit) {
      shield->sprite->color.a = 1.0f;
      LayShield(gc, shield, square, false);
      unit->hasShield = false;
      gc->activeAction = GameController::ActiveAction::idle;
      if (ui) {
        ui->UpdateButtonUI();
        ui->ToggleActiveButton();
      }
      gc->units.push_back(shield);
      if (square->type == Tile::Type::lava)
        gc->StartCoroutine(gc->CoKillUnit(shield, Unit::DeathType::lava));
    } else {
      // The pushed unit has not left its square: the shield has nowhere to drop.
      engine.pool.Despawn(shield->node());
      if (ui) {
        ui->ToggleDashButton(false);
        ui->UpdateButtonUI();
      }
    }
    auto settled = [target] { return !target->isBusy(); };
    // The hero stays busy until the pushed unit has come to rest.
    co_await WaitUntil(settled);
    unit->isBusy(false);
    Pose(unit, PA::idle);
    co_return;
  }

  // A refused push costs no shield: the spawned copy returns to the pool, hasShield stays true,
  // and taps are allowed again. The target keeps any stun it received.
  engine.pool.Despawn(shield->node());
  unit->isBusy(false);
  if (ui) {
    ui->ToggleDashButton(false);
    ui->UpdateButtonUI();
    ui->ToggleActiveButton();
  }
  gc->canTap = true;
  Tile* under = gc->GetTile(target);
  if (!target->isDead && under && under->type == Tile::Type::lava && !target->isFlying)
    gc->StartCoroutine(gc->CoKillUnit(target, Unit::DeathType::lava));
}

}  // namespace sh
