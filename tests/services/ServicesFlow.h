#pragma once
// A game opened from its first scene, as the window opens it, for the services' screens.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/HitTest.h"
#include "world/GameFlow.h"
#include "world/LoadManager.h"
#include "world/MenuWidgets.h"

namespace sh::test {

struct ServicesFlow {
  explicit ServicesFlow(std::unique_ptr<Engine> e = std::make_unique<Engine>()) {
    engine = std::move(e);
    engine->prefs.SetBool("tutorialDone", true);
    StartGameFlow(*engine);
  }
  ~ServicesFlow() { engine.reset(); }
  LoadManager& loader() { return LoadManager::Instance(); }
  bool RunToScene(const std::string& name, int frames = 600) {
    auto there = [&] { return loader().GetCurrentScene() == name && loader().canLoad; };
    return engine->RunUntil(there, frames) && (engine->RunFrames(25), true);
  }
  template <class T>
  T* SceneComponent() {
    Node* root = loader().CurrentSceneRoot();
    return root ? root->GetComponentInChildren<T>() : nullptr;
  }
  // What a tap on the middle of `node` reaches, as the window's input finds it.
  TapHit HitAt(const Node* node) {
    Vec3 at = node->WorldPosition();
    return FindTapTarget(*engine->sceneRoot, Vec2{at.x, at.y});
  }
  std::unique_ptr<Engine> engine;
};

inline void Tap(const MenuButton& button) {
  ASSERT_NE(button.collider, nullptr);
  ASSERT_TRUE(button.collider->enabled) << button.node->name;
  auto handler = button.collider->onTap;
  handler();
}

}  // namespace sh::test
