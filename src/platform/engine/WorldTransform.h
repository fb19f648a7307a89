#pragma once

#include "platform/engine/Geometry.h"

namespace sh {

// Position, scale and rotation in board units, composed as Node composes them.
struct WorldTransform {
  Vec2 position;
  Vec2 scale{1.0f, 1.0f};
  float rotation = 0.0f;  // radians, counter-clockwise

  // A point given in this transform's local space, in world space.
  Vec2 Apply(Vec2 local) const;
  // This transform followed by a child's local transform.
  WorldTransform Then(Vec2 localPosition, Vec2 localScale, float localRotation) const;
};

}  // namespace sh
