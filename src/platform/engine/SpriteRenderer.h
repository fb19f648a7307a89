#pragma once
// Drawable components the renderer reads from the scene graph.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"

namespace sh {

// A picture named from the art set, drawn at `sortingOrder` (ties by scene order).
class SpriteRenderer final : public Component {
 public:
  // Stretched: the art at its own size, stretched over `size` (a solid backdrop).
  enum class DrawMode { Simple, Sliced, Tiled, Stretched };

  std::string spriteName;
  Color color = Color::White();
  bool enabled = true;
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;
  DrawMode drawMode = DrawMode::Simple;
  Vec2 size{128.0f, 128.0f};  // drawn size in board units (sliced/tiled size too)

  ~SpriteRenderer() override;
};

class TextLabel : public Component {
 public:
  enum class Align { Left, Center, Right };

  std::string text;
  Color color = Color::White();
  bool enabled = true;
  int sortingOrder = 0;
  float fontSize = 48.0f;
  float wrapWidth = 0.0f;  // 0: no wrapping
  Align align = Align::Center;
  // A button's label keeps inside this box (board units; 0: no box): it shrinks down to
  // `minFontSize`, then wraps at the box's width.
  Vec2 fitBox{0.0f, 0.0f};
  float minFontSize = 0.0f;

  // The size the text takes when drawn, in board units, wrapped at `wrapWidth`.
  Vec2 PreferredSize() const;
  // Set by the renderer that draws labels; without one the size is estimated from the text.
  static std::function<Vec2(const TextLabel&)> measurer;

  ~TextLabel() override;
};

// A particle effect named from the effect set; the renderer animates it.
class ParticleEffect final : public Component {
 public:
  std::string effectName;
  Color startColor = Color::White();
  bool playing = true;
  bool looping = false;
  int sortingOrder = 0;
  double startTime = 0.0;
  float lifetime = 0.0f;  // seconds until it returns to the pool by itself; 0: never
};

// Marks a node as a tap target; input reports taps on enabled colliders. A touch
// item (a button) sets `onTap`; cells leave it empty and reach the board's input.
class TapCollider final : public Component {
 public:
  enum class DragPhase { began, moved, ended };

  TapCollider();
  ~TapCollider() override;
  // A collider may go while a finger still holds it (a scene change): input asks first.
  static bool IsAlive(const TapCollider* collider);

  bool enabled = false;
  std::function<void()> onTap;
  // Set on sliders and scroll areas: a press here drags (`world` in board units) instead of
  // tapping, and the mouse wheel scrolls (notches, positive away from the player).
  std::function<void(DragPhase, Vec2 world)> onDrag;
  std::function<void(float notches)> onWheel;
  Vec2 size{128.0f, 128.0f};
  Vec2 offset{0.0f, 0.0f};
};

}  // namespace sh
