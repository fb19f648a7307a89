/*
 * Shows a spinner by adding a named node to the engine's scene and turning it from a routine. No
 * other state is kept: Start, Stop and the queries look the node up by name, so a second Start
 * adds nothing and a Stop without a spinner does nothing.
 */
#include "platform/engine/ActivityIndicator.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

namespace {
constexpr float kTurnsPerSecond = 1.0f;

// Lives on the spinner's node: its routine ends when the node goes.
class Spin : public Component {
 public:
  Routine CoSpin() {
    for (;;) {
      // Scaled by frame time, so the speed does not depend on the frame rate: a frame of 0.25 s
      // makes a quarter turn.
      node()->localRotation -= 6.2831853f * kTurnsPerSecond *
                               static_cast<float>(Engine::Instance().scheduler.DeltaTime());
      co_await NextFrame();
    }
  }
};

Node* FindSpinner() {
  if (!Engine::HasInstance() || !Engine::Instance().sceneRoot) return nullptr;
  return Engine::Instance().sceneRoot->Find("ActivityIndicator");
}
}  // namespace

void ActivityIndicator::Start() {
  if (!Engine::HasInstance() || FindSpinner()) return;
  Engine& engine = Engine::Instance();
  Node* node = engine.sceneRoot->CreateChild("ActivityIndicator");
  // The centre of the portrait view, in the menus' units.
  node->localPosition = Vec3{640.0f, -710.0f, 0.0f};
  auto* sprite = node->AddComponent<SpriteRenderer>();
  sprite->spriteName = "loadIcon";
  sprite->size = Vec2{220.0f, 220.0f};
  sprite->sortingOrder = kSortingOrder;
  auto* spin = node->AddComponent<Spin>();
  spin->StartCoroutine(spin->CoSpin());
}

void ActivityIndicator::Stop() {
  Node* node = FindSpinner();
  if (!node) return;
  if (auto* spin = node->GetComponent<Spin>()) spin->StopAllCoroutines();
  // Once detached the node is no longer found, so Start can add a new one; the scheduler takes
  // over its deletion.
  if (auto owned = node->Detach()) Engine::Instance().scheduler.DeferDelete(std::move(owned));
}

bool ActivityIndicator::Spinning() { return FindSpinner() != nullptr; }
Node* ActivityIndicator::Spinner() { return FindSpinner(); }

}  // namespace sh
