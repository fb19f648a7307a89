#include "board/StunUnit.h"

#include "board/AnimationController.h"
#include "board/Floaters.h"
#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "player/UIController.h"

namespace sh {

namespace {
// "Stunned" on a dark plate over the hero while it cannot act. Made once per hero node
// and shown or hidden, so a long run of stuns adds nothing.
void ShowStunnedMark(Node* hero, int column, bool shown) {
  Node* mark = hero->Find("stunnedMark");
  if (!shown) {
    if (mark) mark->SetActive(false);
    return;
  }
  if (!mark) {
    mark = hero->CreateChild("stunnedMark");
    mark->localPosition = Vec3{0.0f, 150.0f, 0.0f};
    auto* plate = mark->AddComponent<SpriteRenderer>();
    plate->spriteName = "panelDark";
    plate->drawMode = SpriteRenderer::DrawMode::Sliced;
    plate->size = Vec2{240.0f, 64.0f};
    plate->color = Color{1.0f, 1.0f, 1.0f, 0.9f};
    auto* label = mark->AddComponent<TextLabel>();
    label->fontSize = 38.0f;
    label->color = Color::Bytes(255, 226, 92);
  }
  // On an edge column the plate leans inwards so that it stays on the board; the hero's
  // node is mirrored when it faces left, and the lean with it.
  float lean = 0.0f;
  if (column == 0) lean = 60.0f;
  if (column == GameController::gridWidth - 1) lean = -60.0f;
  mark->localPosition.x = hero->localScale.x < 0.0f ? -lean : lean;
  auto* plate = mark->GetComponent<SpriteRenderer>();
  auto* label = mark->GetComponent<TextLabel>();
  // Above every unit, and in the language chosen now.
  plate->sortingOrder = kFloaterOrder - 1;
  label->sortingOrder = kFloaterOrder;
  label->text = UIController::Text("board.stunned");
  mark->SetActive(true);
}
// Three stars over a stunned enemy's head, steady beside the loop's twinkle, so that a stunned
// enemy reads as one at a glance. Kept on the pooled loop effect, which goes when the stun does;
// the hero wears its plate instead.
void ShowStunStars(Node* loop, bool shown) {
  Node* stars = loop->Find("stunStars");
  if (!shown) {
    if (stars) stars->SetActive(false);
    return;
  }
  const auto* fx = loop->GetComponent<ParticleEffect>();
  const int order = (fx ? fx->sortingOrder : kFloaterOrder - 2) + 1;
  if (!stars) {
    stars = loop->CreateChild("stunStars");
    constexpr Vec3 kAt[] = {{-46.0f, 80.0f, 0.0f}, {0.0f, 96.0f, 0.0f}, {46.0f, 80.0f, 0.0f}};
    for (const Vec3& at : kAt) {
      Node* star = stars->CreateChild("stunStar");
      star->localPosition = at;
      auto* sprite = star->AddComponent<SpriteRenderer>();
      sprite->spriteName = "particleStun";
      sprite->size = Vec2{52.0f, 52.0f};
    }
  }
  for (const auto& star : stars->Children())
    if (auto* sprite = star->GetComponent<SpriteRenderer>()) sprite->sortingOrder = order;
  stars->SetActive(true);
}
}  // namespace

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
      if (unitToStun->unitType == Unit::UnitType::player)
        ShowStunnedMark(unitToStun->node(), unitToStun->x, false);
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
      ShowStunStars(stunLoopPart, unitToStun->unitType != Unit::UnitType::player);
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
        ShowStunnedMark(unitToStun->node(), unitToStun->x, true);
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
