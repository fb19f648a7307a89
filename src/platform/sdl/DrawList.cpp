/*
 * Flattens the node tree into one sorted list of things to draw. Collect starts from the world
 * transform of the root's parent, and Visit goes down depth first, passing each node's transform
 * to its children and turning visible components into items. Clip parts live in a separate vector
 * that items refer to by index. Sprite, text, particle and clip items point into the scene, so the
 * list is good only while those components exist.
 */
#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/AnimationClip.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

void DrawList::Collect(const Node& root, const ClipExpander& expandClip) {
  items_.clear();
  clipSprites_.clear();
  WorldTransform origin;
  // The root may sit inside a larger tree; starting from its parent's world transform keeps its
  // items where they stand in the full scene.
  if (const Node* parent = root.Parent()) {
    Vec3 p = parent->WorldPosition();
    origin = WorldTransform{{p.x, p.y}, parent->WorldScale(), parent->WorldRotation()};
  }
  Visit(root, origin, expandClip);
  // The sequence is unique within one collection, so no two items compare equal and the unstable
  // sort still gives the same order each time.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.sceneOrder != b.sceneOrder) return a.sceneOrder < b.sceneOrder;
    return a.sequence < b.sequence;
  });
}

void DrawList::Add(DrawItem item, const Node& node) {
  item.sceneOrder = node.SceneOrder();
  item.sequence = static_cast<uint32_t>(items_.size());
  items_.push_back(item);
}

void DrawList::Visit(const Node& node, const WorldTransform& parent,
                     const ClipExpander& expandClip) {
  // Returning here also leaves out the whole subtree, so an inactive node hides its descendants.
  if (!node.active()) return;
  WorldTransform world = parent.Then({node.localPosition.x, node.localPosition.y}, node.localScale,
                                     node.localRotation);
  for (const auto& component : node.Components()) {
    const Component* c = component.get();
    DrawItem item;
    item.transform = world;
    if (auto* sprite = dynamic_cast<const SpriteRenderer*>(c)) {
      if (!sprite->enabled || sprite->spriteName.empty() || sprite->color.a <= 0.0f) continue;
      item.kind = DrawItem::Kind::Sprite;
      item.order = sprite->sortingOrder;
      item.sprite = sprite;
      Add(item, node);
    } else if (auto* text = dynamic_cast<const TextLabel*>(c)) {
      if (!text->enabled || text->text.empty() || text->color.a <= 0.0f) continue;
      item.kind = DrawItem::Kind::Text;
      item.order = text->sortingOrder;
      item.text = text;
      Add(item, node);
    } else if (auto* fx = dynamic_cast<const ParticleEffect*>(c)) {
      item.kind = DrawItem::Kind::Particles;
      item.order = fx->sortingOrder;
      item.particles = fx;
      Add(item, node);
    } else if (auto* clip = dynamic_cast<const AnimationClip*>(c)) {
      if (!expandClip || clip->color.a <= 0.0f) continue;
      // The expander appends, so parts left from the previous clip would otherwise be drawn twice.
      scratch_.clear();
      expandClip(*clip, world, scratch_);
      for (ClipSpriteOut& out : scratch_) {
        DrawItem part;
        part.kind = DrawItem::Kind::ClipSprite;
        // Parts are ordered relative to their clip: a clip at 10 with a part at 2 sorts at 12,
        // among sprites of other nodes.
        part.order = clip->sortingOrder + out.order;
        part.transform = out.sprite.transform;
        // An index taken before the push, since growing the vector would leave a pointer to an
        // earlier part dangling.
        part.clipSprite = clipSprites_.size();
        part.clip = clip;
        part.clipWorld = world;
        clipSprites_.push_back(std::move(out.sprite));
        Add(part, node);
      }
    }
  }
  for (const auto& child : node.Children()) Visit(*child, world, expandClip);
}

}  // namespace sh
