#pragma once
// Collects what the scene graph draws, in draw order: every enabled sprite,
// text label, animation clip part and particle effect under active nodes,
// with its world transform. Sorted by sorting order, ties by scene order.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "platform/engine/WorldTransform.h"

namespace sh {

class SpriteRenderer;
class TextLabel;
class ParticleEffect;
class AnimationClip;

// One sprite of an animation clip, already placed in world space.
struct ClipSprite {
  std::string sprite;
  WorldTransform transform;
  Color tint;
};

struct DrawItem {
  enum class Kind { Sprite, Text, ClipSprite, Particles };
  Kind kind = Kind::Sprite;
  int order = 0;
  uint64_t sceneOrder = 0;
  uint32_t sequence = 0;  // collection order, the last tie-break
  WorldTransform transform;
  const SpriteRenderer* sprite = nullptr;
  const TextLabel* text = nullptr;
  const ParticleEffect* particles = nullptr;
  size_t clipSprite = 0;                // index into DrawList::clipSprites
  const AnimationClip* clip = nullptr;  // the clip a clip sprite comes from
  WorldTransform clipWorld;             // and that clip's own transform
};

// Expands a clip into its sprites: (clip, its world transform, out) -> appends
// {sprite, transform, tint, order added to the clip's sorting order}.
struct ClipSpriteOut {
  ClipSprite sprite;
  int order = 0;
};
using ClipExpander =
    std::function<void(const AnimationClip&, const WorldTransform&, std::vector<ClipSpriteOut>&)>;

class DrawList {
 public:
  // Walks the active hierarchy under `root` (root included) and sorts the result.
  void Collect(const Node& root, const ClipExpander& expandClip);

  const std::vector<DrawItem>& Items() const { return items_; }
  const std::vector<ClipSprite>& ClipSprites() const { return clipSprites_; }

 private:
  void Visit(const Node& node, const WorldTransform& parent, const ClipExpander& expandClip);
  void Add(DrawItem item, const Node& node);

  std::vector<DrawItem> items_;
  std::vector<ClipSprite> clipSprites_;
  std::vector<ClipSpriteOut> scratch_;
};

}  // namespace sh
