#pragma once
// A horizontal slider of a menu: a track and a handle, dragged by mouse or finger (a press on
// the track jumps the handle there). Its value runs from 0 at the left end to 1 at the right.

#include <functional>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"
#include "world/MenuWidgets.h"

namespace sh {

class MenuSlider {
 public:
  // Builds the slider centred at `at` under `parent`; `onChanged` hears every move.
  void Build(MenuLayers& layers, Node* parent, const std::string& name, Vec3 at, float width,
             int offset, std::function<void(float)> onChanged);

  float value() const { return value_; }
  // Moves the handle; `notify` also tells the listener.
  void SetValue(float fraction, bool notify = false);
  // The fraction under a point in board units, as a drag reads it.
  float FractionAt(Vec2 world) const;

  Node* node = nullptr;
  Node* handle = nullptr;
  TapCollider* collider = nullptr;

 private:
  float width_ = 0.0f;
  float value_ = 0.0f;
  std::function<void(float)> onChanged_;
};

}  // namespace sh
