/*
 * Maps a horizontal position to a fraction from 0 to 1 and back to the handle's place, with drags
 * passing through FractionAt and then SetValue.
 */
#include "services/MenuSlider.h"

#include <algorithm>
#include <cmath>

namespace sh {

void MenuSlider::Build(MenuLayers& layers, Node* parent, const std::string& name, Vec3 at,
                       float width, int offset, std::function<void(float)> onChanged) {
  width_ = width;
  onChanged_ = std::move(onChanged);
  SpriteRenderer* track = layers.Sprite(parent, name, "progressBarBg", at, Vec2{width, 28}, offset);
  track->drawMode = SpriteRenderer::DrawMode::Sliced;
  node = track->node();
  SpriteRenderer* knob =
      layers.Sprite(node, name + "Handle", "buttonRound", Vec3{0, 0, 0}, Vec2{84, 84}, offset + 1);
  handle = knob->node();
  collider = node->AddComponent<TapCollider>();
  collider->enabled = true;
  // Taller than the track, so a finger need not hit the thin bar itself.
  collider->size = Vec2{width + 84, 110};
  // The handler keeps `this`, so the slider must stay at the same address after Build.
  collider->onDrag = [this](TapCollider::DragPhase, Vec2 world) {
    SetValue(FractionAt(world), true);
  };
  SetValue(0.0f);
}

// With a width of 720, scale 1 and the centre at 640, x = 820 is 180 to the right and gives 0.25 +
// 0.5 = 0.75. A zero scale counts as 1 to avoid the division.
float MenuSlider::FractionAt(Vec2 world) const {
  if (!node || width_ <= 0.0f) return 0.0f;
  const Vec3 centre = node->WorldPosition();
  const float scale = node->WorldScale().x != 0.0f ? node->WorldScale().x : 1.0f;
  const float local = (world.x - centre.x) / scale;
  return std::clamp(local / width_ + 0.5f, 0.0f, 1.0f);
}

void MenuSlider::SetValue(float fraction, bool notify) {
  if (std::isnan(fraction)) fraction = 0.0f;
  value_ = std::clamp(fraction, 0.0f, 1.0f);
  if (handle) handle->localPosition.x = (value_ - 0.5f) * width_;
  if (notify && onChanged_) onChanged_(value_);
}

}  // namespace sh
