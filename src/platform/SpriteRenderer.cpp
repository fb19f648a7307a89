#include "platform/SpriteRenderer.h"

#include "platform/Tween.h"

namespace sh {

// Tweens hold raw pointers to their targets: drop them with the target.
SpriteRenderer::~SpriteRenderer() {
  if (Tweener::HasCurrent()) Tweener::Current().KillTarget(this);
}

TextLabel::~TextLabel() {
  if (Tweener::HasCurrent()) Tweener::Current().KillTarget(this);
}

}  // namespace sh
