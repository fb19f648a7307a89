/*
 * Turns a child's local position, scale and rotation into world space by chaining each transform
 * onto its parent's.
 */
#include "platform/engine/WorldTransform.h"

#include <cmath>

namespace sh {

// Scale goes before rotation: with scale {2, 1} and a quarter turn, {1, 0} becomes {2, 0}, then
// {0, 2}.
Vec2 WorldTransform::Apply(Vec2 local) const {
  float sx = local.x * scale.x;
  float sy = local.y * scale.y;
  float c = std::cos(rotation);
  float s = std::sin(rotation);
  return Vec2{position.x + sx * c - sy * s, position.y + sx * s + sy * c};
}

WorldTransform WorldTransform::Then(Vec2 localPosition, Vec2 localScale,
                                    float localRotation) const {
  // Matches Node::WorldPosition / WorldScale / WorldRotation.
  return WorldTransform{Apply(localPosition),
                        {scale.x * localScale.x, scale.y * localScale.y},
                        rotation + localRotation};
}

}  // namespace sh
