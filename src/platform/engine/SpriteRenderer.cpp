#include "platform/engine/SpriteRenderer.h"

#include <algorithm>
#include <unordered_set>

#include "platform/engine/Tween.h"

namespace sh {

// Tweens hold raw pointers to their targets: drop them with the target.
SpriteRenderer::~SpriteRenderer() {
  if (Tweener::HasCurrent()) Tweener::Current().KillTarget(this);
}

namespace {
// Every board builds a hundred cell colliders: their entries come from scene memory.
using ColliderSet =
    std::unordered_set<const TapCollider*, std::hash<const TapCollider*>, std::equal_to<>,
                       scene_memory::Allocator<const TapCollider*>>;
ColliderSet& LiveColliders() {
  static thread_local ColliderSet live;  // per thread, with the scenes
  return live;
}
}  // namespace

TapCollider::TapCollider() { LiveColliders().insert(this); }
TapCollider::~TapCollider() { LiveColliders().erase(this); }
bool TapCollider::IsAlive(const TapCollider* collider) { return LiveColliders().count(collider); }

std::function<Vec2(const TextLabel&)> TextLabel::measurer;

namespace {
// Without a font: Latin and Cyrillic letters take about half their height, CJK a full square.
float GlyphWidth(char32_t c, float size) { return c >= 0x2E80 ? size : 0.55f * size; }

char32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0 && i < s.size(); --extra)
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return c;
}
}  // namespace

Vec2 TextLabel::PreferredSize() const {
  if (measurer) return measurer(*this);
  float widest = 0.0f;
  float line = 0.0f;
  int lines = text.empty() ? 0 : 1;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c == U'\n') {
      widest = std::max(widest, line);
      line = 0.0f;
      ++lines;
      continue;
    }
    const float w = GlyphWidth(c, fontSize);
    if (wrapWidth > 0.0f && line + w > wrapWidth && line > 0.0f) {
      widest = std::max(widest, line);
      line = 0.0f;
      ++lines;
    }
    line += w;
  }
  widest = std::max(widest, line);
  return Vec2{widest, static_cast<float>(lines) * fontSize * 1.25f};
}

TextLabel::~TextLabel() {
  if (Tweener::HasCurrent()) Tweener::Current().KillTarget(this);
}

}  // namespace sh
