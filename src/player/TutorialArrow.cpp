/*
 * Builds the lesson's arrow as root, bob and sprite nodes, swings the middle node back and forth
 * while canPoint holds, and on despawn puts offset and turn back to zero, so the pooled object
 * starts its next use straight.
 */
#include "player/TutorialArrow.h"

#include "board/LayerManager.h"
#include "platform/engine/Engine.h"

namespace sh {

namespace {
constexpr int kAboveBoard = LayerManager::kNotesAbove;
}  // namespace

std::unique_ptr<Node> TutorialArrow::CreatePrefab() {
  auto root = std::make_unique<Node>("TutorialArrow");
  auto* arrow = root->AddComponent<TutorialArrow>();
  // The sprite turns to its direction; its parent bobs towards what it points at.
  Node* bob = root->CreateChild("bob");
  Node* art = bob->CreateChild("sprite");
  arrow->sprite = art->AddComponent<SpriteRenderer>();
  arrow->sprite->spriteName = "tutorialArrow";
  arrow->sprite->size = Vec2{86.0f, 98.0f};
  return root;
}

void TutorialArrow::PointTo(LayerManager* layers) {
  canPoint = true;
  sprite->sortingOrder = (layers ? layers->GetNextHighestSortingLayer() : 0) + kAboveBoard;
  StartCoroutine(CoBob());
}

Routine TutorialArrow::CoBob() {
  Node* art = sprite->node()->Parent();
  Tweener& tweens = Engine::Instance().tweens;
  const Vec3 toward{bobToward.x * kBob, bobToward.y * kBob, 0.0f};
  while (canPoint) {
    tweens.MoveLocal(art, toward, 0.5f, Ease::InSine);
    // Half a second of travel plus 0.75 s of rest. canPoint is read again afterwards, so an arrow
    // withdrawn in the meantime starts no return tween.
    co_await Wait(0.5 + 0.75);
    if (!canPoint) break;
    tweens.MoveLocal(art, Vec3{}, 0.5f, Ease::OutSine);
    co_await Wait(0.5 + 0.75);
  }
}

void TutorialArrow::OnDespawned() {
  canPoint = false;
  if (sprite) {
    sprite->node()->Parent()->localPosition = Vec3{};
    sprite->node()->localRotation = 0.0f;
  }
}

}  // namespace sh
