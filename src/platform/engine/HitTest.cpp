/*
 * Finds the topmost tappable node at a point. Visit walks the active nodes from the root down,
 * building each world transform from the parent's, tests colliders with Contains and ranks hits by
 * DrawnOrder, then by scene order. One Candidate carries the best hit through the whole walk.
 */
#include "platform/engine/HitTest.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/assets/AnimationClip.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/WorldTransform.h"

namespace sh {

namespace {

struct Candidate {
  TapHit hit;
  int order = INT_MIN;
  uint64_t sceneOrder = 0;
};

// The highest sorting order drawn by `node` and its active descendants.
int DrawnOrder(const Node& node) {
  // Stays at INT_MIN when nothing is drawn, so an undrawn collider loses to a drawn one but can
  // still be hit alone.
  int best = INT_MIN;
  for (const auto& component : node.Components()) {
    const Component* c = component.get();
    if (auto* s = dynamic_cast<const SpriteRenderer*>(c); s && s->enabled)
      best = std::max(best, s->sortingOrder);
    else if (auto* t = dynamic_cast<const TextLabel*>(c); t && t->enabled)
      best = std::max(best, t->sortingOrder);
    else if (auto* a = dynamic_cast<const AnimationClip*>(c))
      best = std::max(best, a->sortingOrder);
  }
  for (const auto& child : node.Children())
    if (child->active()) best = std::max(best, DrawnOrder(*child));
  return best;
}

bool Contains(const WorldTransform& world, const TapCollider& collider, Vec2 point) {
  // Into the collider's local space: undo translation, rotation, then scale.
  float dx = point.x - world.position.x;
  float dy = point.y - world.position.y;
  float c = std::cos(-world.rotation);
  float s = std::sin(-world.rotation);
  float lx = dx * c - dy * s;
  float ly = dx * s + dy * c;
  // A zero scale leaves no area to hit and cannot be divided by.
  if (world.scale.x == 0.0f || world.scale.y == 0.0f) return false;
  lx = lx / world.scale.x - collider.offset.x;
  ly = ly / world.scale.y - collider.offset.y;
  // Edges count as inside. With size 100, scale 2 and no offset or rotation, a point 90 to the
  // right becomes 45, within the half size of 50.
  return std::fabs(lx) <= collider.size.x * 0.5f && std::fabs(ly) <= collider.size.y * 0.5f;
}

void Visit(Node& node, const WorldTransform& parent, Vec2 point, Candidate& best) {
  if (!node.active()) return;
  WorldTransform world = parent.Then({node.localPosition.x, node.localPosition.y}, node.localScale,
                                     node.localRotation);
  for (const auto& component : node.Components()) {
    auto* collider = dynamic_cast<TapCollider*>(component.get());
    if (!collider || !collider->enabled || !Contains(world, *collider, point)) continue;
    int order = DrawnOrder(node);
    // The first hit is taken whatever its order, since INT_MIN would not beat the initial INT_MIN.
    bool higher = !best.hit.node || order > best.order ||
                  (order == best.order && node.SceneOrder() > best.sceneOrder);
    if (higher) best = Candidate{{&node, collider}, order, node.SceneOrder()};
    // One matching collider is enough: others on this node would rank the same.
    break;
  }
  // Children are tried even when this node was missed, as they may lie outside its collider.
  for (const auto& child : node.Children()) Visit(*child, world, point, best);
}

}  // namespace

TapHit FindTapTarget(Node& root, Vec2 world) {
  WorldTransform origin;
  // Visit applies the root's own transform, so the walk starts from its parent's.
  if (const Node* parent = root.Parent()) {
    Vec3 p = parent->WorldPosition();
    origin = WorldTransform{{p.x, p.y}, parent->WorldScale(), parent->WorldRotation()};
  }
  Candidate best;
  Visit(root, origin, world, best);
  return best.hit;
}

}  // namespace sh
