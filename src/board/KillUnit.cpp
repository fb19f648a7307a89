// The one way units die: effects, removal from the board, the chain meter,
// achievements and the tutorial's death hooks.
#include <vector>

#include "board/Bomb.h"
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/MoveHelpers.h"
#include "board/UnitKindNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/TutorialController.h"
#include "player/UIController.h"
#include "world/SaveStateManager.h"

namespace sh {

namespace {
using UT = Unit::UnitType;

// Carries a unit from its death to its removal: sound and effects, bookkeeping, then the
// tutorial's reaction. CoKillUnit is the entry point and splits in two: the hero stays on the
// board hidden, because the turn loop still reads its isDead, while any other unit is unlinked
// from its cell and returned to the pool. Lava deaths also start CoDisplayDrownAnimation, which
// outlives the unit. Whatever is needed from a unit's node has to be read before the despawn.
void FreeThrower(Unit* bomb) {
  Bomb* fuse = bomb->node()->GetComponent<Bomb>();
  Unit* thrower = fuse ? fuse->thrownByUnit : nullptr;
  // The thrower's object may be back in the pool (or reused) by now.
  if (thrower && !thrower->isDead && Engine::Instance().pool.IsSpawned(thrower->node()))
    thrower->canThrowBomb = true;
}

void TutorialDeathHooks(TutorialController& tutorial) {
  if (tutorial.tutorialStep == 25) {
    // The step moves on before RunStep is called, which therefore starts with 26 already set.
    tutorial.tutorialStep = 26;
    tutorial.RunStep();
  }
  // Reads the step afresh after the block above. 26 is not among the cases, so a death at step 25
  // does not advance twice unless RunStep itself moved the step.
  switch (tutorial.tutorialStep) {
    case 6:
    case 14:
    case 16:
    case 23:
    case 29:
      tutorial.RemoveAllTextBubbles();
      tutorial.RemoveAllTutorialArrows();
      ++tutorial.tutorialStep;
      tutorial.RunStep();
      break;
    default:
      break;
  }
}
}  // namespace

Routine GameController::CoKillUnit(Unit* unitToKill, Unit::DeathType deathType) {
  // Lava deaths pause before isDead is set, so isDying is what stops a second call in that gap
  // from reporting and rewarding the same death again.
  if (unitToKill->isDying || unitToKill->isDead) co_return;
  unitToKill->isDying = true;
  Engine& engine = Engine::Instance();
  Report(BoardEvent{.kind = BoardEvent::Kind::death,
                    .unitId = unitToKill->ID,
                    .x = unitToKill->x,
                    .y = unitToKill->y,
                    .text = std::string(Name(deathType))});
  if (deathType == Unit::DeathType::lava) engine.audio().Play("lavaImpact");
  if (deathType == Unit::DeathType::spike) engine.audio().Play("playerHit");
  if (deathType == Unit::DeathType::lava) {
    co_await Wait(0.2);
    // A board torn down meanwhile has already taken the unit back.
    if (!engine.pool.IsSpawned(unitToKill->node())) co_return;
  }
  Shake(10.0f, 0.1f);

  // Copied now because the effects, the floater, the chain meter and the corpse all use the spot,
  // some after the unit's state has changed.
  const Vec3 at = unitToKill->node()->localPosition;
  const int effectOrder = layerManager->GetNextHighestSortingLayer() + 25;
  const bool inLava = deathType == Unit::DeathType::lava;
  if (unitToKill->unitType == UT::bomb) {
    SpawnEffect("bombParticle", unitAnchor, at, effectOrder);
  } else if (unitToKill->unitType == UT::barell && !inLava) {
    // A barrel that falls into lava skips this branch and takes the last one, with the blood
    // effect and the drowning clip.
    engine.audio().Play("jumpImpact");
    SpawnEffect("runeParticle", unitAnchor, at, effectOrder);
  } else if (unitToKill->unitType == UT::shield) {
    // The shield is gone for good: the player must see where and hear it.
    engine.audio().Play("debris");
    SpawnEffect("runeParticle", unitAnchor, at, effectOrder);
    CreateFloater(UIController::Text("board.shieldBroken"), at);
  } else {
    SpawnEffect("bloodParticle", unitAnchor, at, effectOrder);
    if (inLava && unitToKill->unitType != UT::shield)
      StartCoroutine(CoDisplayDrownAnimation(unitToKill));
  }

  if (unitToKill == player) {
    // A look-ahead board must not delete the player's own saved game when its copy of the hero
    // dies.
    if (!lookAhead) SaveStateManager::Instance().DeleteGameState();
    // Set before the busy flag is dropped: CoPlayerTurn waits on that flag, and the turn that
    // follows must find the hero dead to end the game.
    unitToKill->isDead = true;
    unitToKill->isBusy(false);
    playerDeathType = deathType;
    std::vector<AnimationClip*> clips;
    unitToKill->node()->GetComponentsInChildren(clips);
    // The hero is made transparent instead of being despawned, as player must stay valid until
    // TearDownBoard.
    for (AnimationClip* clip : clips) clip->color.a = 0.0f;
    // Other deaths, such as lava or spikes, leave no body. The corpse is held in playerDead, which
    // TearDownBoard returns to the pool.
    const bool leavesCorpse = deathType == Unit::DeathType::bomb ||
                              deathType == Unit::DeathType::melee ||
                              deathType == Unit::DeathType::ranged;
    if (leavesCorpse) {
      playerDead = engine.pool.Spawn("playerDead", unitAnchor);
      playerDead->localPosition = at;
      if (auto* corpse = playerDead->GetComponent<SpriteRenderer>()) {
        corpse->sortingOrder = layerManager->GetNextHighestSortingLayer() + 1;
        corpse->flipX = unitToKill->turnDir == "left";
      }
    }
  } else {
    // Must come before the despawn, since the thrower is found through the bomb's own component.
    if (unitToKill->unitType == UT::bomb) FreeThrower(unitToKill);
    if (unitToKill->isEnemy) AddChainMeter(true, at);
    // Counts only when the ram dies outside the hero's turn.
    if (unitToKill->unitType == UT::enemyRam && !isPlayerTurn) ReportAchievement(*this, "lure");
    if (uiController) uiController->UpdateUI();
    unitToKill->isDead = true;
    unitToKill->isBusy(false);
    // The cell is cleared only if it still points at this unit, so another unit that has taken the
    // cell is not wiped from the grid.
    if (Tile* t = TileAt(unitToKill->x, unitToKill->y); t && t->unit == unitToKill)
      t->unit = nullptr;
    engine.pool.Despawn(unitToKill->node());
    if (unitToKill->unitType == UT::shield && uiController) {
      uiController->shieldLost = true;
      uiController->UpdateButtonUI();
    }
    // Reached only for units other than the hero, so the hero's death never advances the lesson.
    if (IsMode("tutorial") && tutorialController) TutorialDeathHooks(*tutorialController);
  }
  co_await NextFrame();
}

// Plays for three seconds on its own node. Position, kind and draw order are all taken from the
// unit before the first wait, because CoKillUnit returns it to the pool meanwhile.
Routine GameController::CoDisplayDrownAnimation(Unit* unitToKill) {
  Engine& engine = Engine::Instance();
  Node* drown = engine.pool.Spawn("drown", unitAnchor);
  Vec3 at = unitToKill->node()->localPosition;
  at.y -= 30.0f;
  drown->localPosition = at;
  auto* clip = drown->GetComponent<AnimationClip>();
  // A pooled node that has been used before already carries its clip; one without gets it here.
  if (!clip) {
    clip = drown->AddComponent<AnimationClip>();
    clip->clipName = "drown";
  }
  ClipPart& sinking = clip->root.Child("Drown_Anim_clip");
  sinking.GotoAndStop(1);
  // The sinking figure's arms show the kind that drowned.
  if (const auto sequence = DrownSequenceName(unitToKill->unitType)) {
    std::vector<ClipPart*> arms;
    clip->root.FindAll("arm_clip", arms);
    // If the search finds no arms, the part returned by Child is used, so the sequence is still
    // set on one.
    if (arms.empty()) arms.push_back(&clip->root.Child("arm_clip"));
    for (ClipPart* arm : arms) {
      arm->sequence = *sequence;
      arm->looping = true;
    }
  }
  clip->sortingOrder = unitToKill->sprite->sortingOrder + 10;
  // The unit is back in the pool from here on: only the clip is used.
  co_await Wait(1.0);
  // The first frame is held for one second, then the clip plays on from frame 2 for two more
  // before the node goes back.
  clip->root.Child("Drown_Anim_clip").GotoAndPlay(2);
  co_await Wait(2.0);
  engine.pool.Despawn(drown);
}

}  // namespace sh
