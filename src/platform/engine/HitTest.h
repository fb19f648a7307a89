#pragma once
// Finds the tap target under a point: the enabled tap collider of an active node
// whose box holds the point and which is drawn on top of the others.

#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"

namespace sh {

class TapCollider;

struct TapHit {
  Node* node = nullptr;
  TapCollider* collider = nullptr;
};

// `world` is a point in board units. A collider is drawn as high as the highest
// enabled picture on its node or below it; ties go to the later scene order.
TapHit FindTapTarget(Node& root, Vec2 world);

}  // namespace sh
