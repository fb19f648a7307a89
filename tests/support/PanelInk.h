#pragma once
// Finds light text standing straight on a light "panel" sprite (white on cream cannot be
// read): for each shown label, the topmost sprite under its centre and below it decides.

#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh::test {

inline bool Covers(const SpriteRenderer& s, Vec3 at) {
  const Vec3 c = s.node()->WorldPosition();
  const Vec2 scale = s.node()->WorldScale();
  const float hw = s.size.x * 0.5f * (scale.x < 0 ? -scale.x : scale.x);
  const float hh = s.size.y * 0.5f * (scale.y < 0 ? -scale.y : scale.y);
  return at.x >= c.x - hw && at.x <= c.x + hw && at.y >= c.y - hh && at.y <= c.y + hh;
}

inline std::vector<std::string> LightTextOnLightPanels(const Node& root) {
  std::vector<SpriteRenderer*> sprites;
  root.GetComponentsInChildren(sprites);
  std::vector<TextLabel*> labels;
  root.GetComponentsInChildren(labels);
  std::vector<std::string> wrong;
  for (const TextLabel* label : labels) {
    if (!label->enabled || label->text.empty() || !label->node()->ActiveInHierarchy()) continue;
    const Vec3 at = label->node()->WorldPosition();
    const SpriteRenderer* under = nullptr;
    for (const SpriteRenderer* s : sprites) {
      if (!s->enabled || !s->node()->ActiveInHierarchy() || s->color.a < 0.5f) continue;
      if (s->sortingOrder >= label->sortingOrder || !Covers(*s, at)) continue;
      if (!under || s->sortingOrder >= under->sortingOrder) under = s;
    }
    const Color c = label->color;
    const float light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    if (under && under->spriteName == "panel" && light > 0.6f)
      wrong.push_back(label->node()->name + ": " + label->text);
  }
  return wrong;
}

}  // namespace sh::test
