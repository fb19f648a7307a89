#include "platform/SpriteRenderer.h"

#include <unordered_set>

#include "platform/Tween.h"

namespace sh {

// Tweens hold raw pointers to their targets: drop them with the target.
SpriteRenderer::~SpriteRenderer() {
  if (Tweener::HasCurrent()) Tweener::Current().KillTarget(this);
}

namespace {
std::unordered_set<const TapCollider*>& LiveColliders() {
  static std::unordered_set<const TapCollider*> live;
  return live;
}
}  // namespace

TapCollider::TapCollider() { LiveColliders().insert(this); }
TapCollider::~TapCollider() { LiveColliders().erase(this); }
bool TapCollider::IsAlive(const TapCollider* collider) { return LiveColliders().count(collider); }

TextLabel::~TextLabel() {
  if (Tweener::HasCurrent()) Tweener::Current().KillTarget(this);
}

}  // namespace sh
