#pragma once
// Taps and drags as a finger makes them: the point goes through the window's hit test, so a
// control that is covered, inert or hidden does not answer.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/HitTest.h"
#include "platform/engine/SpriteRenderer.h"
#include "world/BoardInput.h"
#include "world/GameScene.h"
#include "world/MenuWidgets.h"

namespace sh::test {

// Taps the middle of `target` through the window's input path; false when something else (or
// nothing) takes the tap there.
inline bool TapNode(Node* target) {
  if (!target) return false;
  Node& root = *Engine::Instance().sceneRoot;
  const Vec3 at = target->WorldPosition();
  TapHit hit = FindTapTarget(root, Vec2{at.x, at.y});
  if (hit.node != target || !hit.collider->onTap) return false;
  return BoardInput(root, BoardInPlay()).TapNode(*target);
}

inline bool Tap(const MenuButton& button) { return TapNode(button.node); }

// Presses at `from`, moves to `to` and lets go, as the window's input does.
inline bool Drag(Vec2 from, Vec2 to) {
  TapHit hit = FindTapTarget(*Engine::Instance().sceneRoot, from);
  if (!hit.collider || !hit.collider->onDrag) return false;
  auto handler = hit.collider->onDrag;
  handler(TapCollider::DragPhase::began, from);
  handler(TapCollider::DragPhase::moved, Vec2{(from.x + to.x) / 2, (from.y + to.y) / 2});
  handler(TapCollider::DragPhase::moved, to);
  handler(TapCollider::DragPhase::ended, to);
  return true;
}

}  // namespace sh::test
