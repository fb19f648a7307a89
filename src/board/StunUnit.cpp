#include "board/StunUnit.h"

#include "board/AnimationController.h"
#include "board/GameController.h"
#include "platform/Engine.h"
#include "player/UIController.h"

namespace sh {

Routine StunUnit::CoToggleStun(Unit* unitToStun, bool stunned) {
  GameController* gc = GameController::Instance;
  Engine& engine = Engine::Instance();
  using EA = AnimationController::EnemyAnimation;
  using PA = AnimationController::PlayerAnimation;
  if (unitToStun->canBeStunned) {
    if (!stunned) {
      if (unitToStun->isStunned && gc)
        gc->Report(BoardEvent{.kind = BoardEvent::Kind::unstun, .unitId = unitToStun->ID});
      unitToStun->isStunned = false;
      stunTimer = 0;
      if (stunLoopPart) engine.pool.Despawn(stunLoopPart);
      stunLoopPart = nullptr;
      if (unitToStun->canFly) unitToStun->isFlying = true;
      if (auto* anim = unitToStun->animationController) {
        if (unitToStun->unitType == Unit::UnitType::player)
          anim->PlayPlayer(PA::idle);
        else if (unitToStun->unitType == Unit::UnitType::enemyLeaper)
          anim->PlayEnemy(unitToStun->canCrackAfterLeap ? EA::idleStun : EA::idle);
        else if (unitToStun->SWF)
          anim->PlayEnemy(EA::idle);
      }
    } else if (!unitToStun->isStunned && gc) {
      gc->Shake(8.0f, 0.2f);
      engine.audio().Play("stunImpact");
      Vec3 at = unitToStun->node()->localPosition;
      gc->SpawnEffect("stunParticle", gc->unitAnchor, at,
                      gc->layerManager->GetNextHighestSortingLayer() + 25);
      stunLoopPart = gc->SpawnEffect("stunParticleLoop", unitToStun->node(), Vec3{},
                                     gc->layerManager->GetNextHighestSortingLayer() + 25);
      unitToStun->isStunned = true;
      stunTimer = 1;
      gc->Report(BoardEvent{.kind = BoardEvent::Kind::stun, .unitId = unitToStun->ID});
      if (unitToStun->canFly) {
        unitToStun->isFlying = false;
        Tile* tile = gc->GetTile(unitToStun);
        if (tile && tile->unit == unitToStun && tile->type == Tile::Type::lava) {
          unitToStun->isBusy(true);
          gc->StartCoroutine(gc->CoKillUnit(unitToStun, Unit::DeathType::lava));
        }
      }
      if (unitToStun->unitType == Unit::UnitType::player) {
        gc->RemoveChainMeter(true);
        gc->activeAction = GameController::ActiveAction::idle;
        if (gc->uiController) gc->uiController->ToggleActiveButton();
        if (unitToStun->animationController) unitToStun->animationController->PlayPlayer(PA::stun);
      }
      if (unitToStun->SWF && unitToStun->animationController)
        unitToStun->animationController->PlayEnemy(EA::stun);
    }
  }
  if (unitToStun->unitType == Unit::UnitType::barell && gc)
    gc->StartCoroutine(gc->CoKillUnit(unitToStun, Unit::DeathType::bomb));
  co_await NextFrame();
}

}  // namespace sh
