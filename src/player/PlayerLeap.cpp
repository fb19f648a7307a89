// The hero's leap: up, over and down onto a cell two steps away, with the
// stun ring every second time.
#include <algorithm>
#include <vector>

#include "board/AnimationController.h"
#include "board/GameController.h"
#include "board/RuneTile.h"
#include "board/StunUnit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/Player.h"
#include "player/TutorialSteps.h"
#include "player/UIController.h"
#include "world/PersistentDataManager.h"

namespace sh {

namespace {
using PA = AnimationController::PlayerAnimation;

// Up, then clockwise round the landing cell.
constexpr int kRing[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// The rise, the placement over the landing cell and the drop all use this value; they must agree
// for the hero to come down at the cell's own height.
constexpr float kLeapHeight = 100.0f;
constexpr float kRingJump = 25.0f;

// An empty list counts as not busy, so a leap that hit nobody has nothing to wait for.
bool AnyBusy(const std::vector<Unit*>& units) {
  return std::any_of(units.begin(), units.end(), [](const Unit* u) { return u->isBusy(); });
}

// Takes the shield out of the unit list before its node goes back to the pool, so the list keeps
// no pointer to a despawned unit. The cell's own pointer is left to the caller, which must clear
// it.
void PickUpShield(GameController* gc, Unit* hero, Unit* shield) {
  hero->hasShield = true;
  hero->isDashing = false;
  gc->activeAction = GameController::ActiveAction::idle;
  std::erase(gc->units, shield);
  Engine::Instance().pool.Despawn(shield->node());
}
}  // namespace

Routine Player::CoLeap(Tile* tileToLeapOn) {
  GameController* gc = Board();
  if (!gc || !tileToLeapOn) co_return;
  Engine& engine = Engine::Instance();
  Tweener& tweens = engine.tweens;
  Tile* target = tileToLeapOn;
  // The hero itself or a lying shield may be on the cell. This test comes before any state
  // changes, so a refused leap leaves nothing to undo.
  if (target->unit && target->unit != unit && target->unit->unitType != Unit::UnitType::shield) {
    Log::Warning("CoLeap: ({0},{1}) is taken by {2}", target->x, target->y,
                 target->unit->node()->name);
    co_return;
  }

  gc->canTap = false;
  unit->isBusy(true);
  // A leap straight up or down has equal x values and faces left; from x 3 to x 5 it faces right.
  Turn(unit->x < target->x ? "right" : "left");
  if (unit->animationController) unit->animationController->PlayPlayer(PA::leapUp);
  co_await Wait(0.1);

  Node* body = unit->node();
  TweenRef rise = tweens.MoveLocalY(body, body->localPosition.y + kLeapHeight, 0.2f, Ease::OutExpo);
  co_await Wait(0.2);

  unit->MoveTolayer(target->x, target->y);
  tweens.Kill(rise);  // its last frame must not pull the hero back over the old cell
  // The hero switches cells while at the top. The height is added to the cell's resting position
  // here, so the drop of the same height ends exactly on it. The unit's x and y still name the old
  // cell until after the landing.
  body->localPosition = Vec3{
      static_cast<float>(GameController::gridXPos[target->x]),
      static_cast<float>(GameController::unitTileOffset + GameController::gridYPos[target->y]) +
          kLeapHeight,
      body->localPosition.z};
  co_await Wait(0.05);

  if (unit->animationController) unit->animationController->PlayPlayer(PA::leapDown);
  tweens.MoveLocalY(body, body->localPosition.y - kLeapHeight, 0.1f, Ease::Linear);
  // Twice the length of the drop, so the landing starts after the tween has finished.
  co_await Wait(0.2);

  engine.audio().Play("jumpImpact");
  bool pickedUp = false;
  // Must run before the hero is written into the cell, which would overwrite the only pointer used
  // here to find the shield.
  if (Unit* lying = target->unit; lying && lying->unitType == Unit::UnitType::shield) {
    pickedUp = true;
    PickUpShield(gc, unit, lying);
    target->unit = nullptr;
    if (unit->animationController) {
      Routine idle = unit->animationController->CoChangePlayerAnimation(PA::idle, 99);
      co_await std::move(idle);
    }
    if (UIController* ui = gc->uiController) {
      ui->ToggleDashButton(false);
      ui->UpdateButtonUI();
      ui->ToggleActiveButton();
    }
  }

  // Looked up before x and y change, while they still name the old cell. That cell is cleared only
  // if it still points at the hero.
  Tile* from = gc->GetTile(unit);
  if (from && from->unit == unit) from->unit = nullptr;
  target->unit = unit;
  // Sent before x and y are overwritten, so the event carries both ends of the leap.
  gc->Report(BoardEvent{.kind = BoardEvent::Kind::move,
                        .unitId = unit->ID,
                        .x = unit->x,
                        .y = unit->y,
                        .toX = target->x,
                        .toY = target->y});
  unit->x = target->x;
  unit->y = target->y;
  if (target->isCracked) target->Crack();
  if (target->hasRune)
    if (auto* rune = target->node()->GetComponent<RuneTile>())
      rune->StartCoroutine(rune->CoSwitch());
  gc->Shake(10.0f, 0.15f);

  std::vector<Unit*> affected;
  if (gc->canLeapStun) {
    for (const auto& offset : kRing) {
      // Cells without a tile are skipped: a landing at (0, 0) leaves (1, 0), (1, 1) and (0, 1).
      Tile* t = gc->TileAt(target->x + offset[0], target->y + offset[1]);
      if (!t) continue;
      tweens.Jump(t->sprite->node(), kRingJump, 1.5f, Ease::OutElastic);
      if (t->type == Tile::Type::floor)
        gc->SpawnEffect("leapParticle", gc->tileAnchor, t->node()->localPosition,
                        gc->layerManager->GetNextHighestSortingLayer() + 25);
      Unit* hit = t->unit;
      if (!hit || hit == unit) continue;
      tweens.Jump(hit->node(), kRingJump, 1.5f, Ease::OutElastic);
      affected.push_back(hit);
      const Unit::UnitType kind = hit->unitType;
      // A unit already stunned is not stunned again, but it still jumps, joins the wait and takes
      // the lava test below. That test reads isFlying, so it must follow the stun.
      if (!hit->isStunned && hit->stunUnit)
        hit->stunUnit->StartCoroutine(hit->stunUnit->CoToggleStun(hit, true));
      // A stunned flier drops: over lava it drowns.
      if (t->type == Tile::Type::lava && !hit->isFlying) {
        if (kind == Unit::UnitType::enemyFlying) {
          // A look-ahead run must not unlock the achievement for real; the event is reported in
          // both cases.
          if (!gc->lookAhead) PersistentDataManager::Instance().CompleteAchievement("flyingLeap");
          gc->Report(BoardEvent{.kind = BoardEvent::Kind::achievement, .text = "flyingLeap"});
        }
        if (!hit->isDead && !hit->isDying) {
          // Marked busy so that the wait at the end of the leap includes this unit while it dies.
          hit->isBusy(true);
          gc->StartCoroutine(gc->CoKillUnit(hit, Unit::DeathType::lava));
        }
      }
    }
  }

  gc->activeAction = GameController::ActiveAction::idle;
  if (gc->uiController) gc->uiController->ToggleActiveButton();

  // The flag alternates: a leap that finds it false charges it and shows the particle, and the
  // next one stuns and clears it. It is flipped after the ring has read it and before the buttons
  // are refreshed.
  if (gc->canLeapStun) {
    gc->canLeapStun = false;
  } else {
    gc->canLeapStun = true;
    gc->SpawnEffect("leapParticle", gc->unitAnchor, body->localPosition,
                    gc->layerManager->GetNextHighestSortingLayer() + 25);
  }
  if (gc->uiController) gc->uiController->UpdateButtonUI();

  // Hitting a unit or picking up the shield feeds the chain; a leap that does neither takes from
  // it. With a pickup alone the list is empty and the wait ends at once.
  if (!affected.empty() || pickedUp) {
    gc->AddChainMeter(false, body->localPosition);
    auto settled = [&affected] { return !AnyBusy(affected); };
    co_await WaitUntil(settled);
  } else {
    gc->RemoveChainMeter(false);
  }

  // Read after the ring and the wait, so a change of the cell's type up to this point counts. The
  // hero stays busy on this path, as the kill takes over.
  if (target->type == Tile::Type::lava) {
    gc->StartCoroutine(gc->CoKillUnit(unit, Unit::DeathType::lava));
    co_return;
  }

  unit->isBusy(false);
  co_await Wait(0.5);
  if (unit->animationController) unit->animationController->PlayPlayer(PA::idle);
  if (tutorial::Step(gc) == 26) {
    // This lesson step advances only on a landing at (2, 8); any other landing allows taps again
    // so the player can go on.
    if (unit->x == 2 && unit->y == 8)
      tutorial::GoTo(gc, 27);
    else
      tutorial::AllowTaps(gc);
  }
}

}  // namespace sh
