#include "world/BoardInput.h"

#include <functional>

#include "board/GameController.h"
#include "platform/engine/SpriteRenderer.h"
#include "player/InteractionController.h"
#include "player/TutorialController.h"

namespace sh {

bool PressButton(GameScene& scene, Node* button) {
  if (!button || !button->ActiveInHierarchy()) return false;
  auto* collider = button->GetComponent<TapCollider>();
  if (!collider || !collider->enabled || !collider->onTap) return false;
  // Copied first: the handler may take the collider away.
  std::function<void()> handler = collider->onTap;
  handler();
  AfterAnyTap(scene);
  return true;
}

void TapObject(GameScene& scene, Node* tapped) {
  if (scene.interaction && tapped) scene.interaction->OnTap(tapped);
  AfterAnyTap(scene);
}

void TapNothing(GameScene& scene) { AfterAnyTap(scene); }

void AfterAnyTap(GameScene& scene) {
  GameController* gc = scene.gc;
  if (gc && gc->IsMode("tutorial") && gc->tutorialController) gc->tutorialController->OnTap();
}

}  // namespace sh
