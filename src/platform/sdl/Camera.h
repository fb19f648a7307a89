#pragma once
// Maps board units to window pixels: the board with its border and the action
// bar below it, fitted into the window and centred (letterboxed), portrait.

#include "platform/engine/Geometry.h"

namespace sh {

// A rectangle in board units; y grows upwards, so top > bottom.
struct ViewRect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
};

// A rectangle in window pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

class Camera {
 public:
  // The board (x 0..1280, y 0..-1280) with its border walls above and beside it,
  // and room for the action bar below.
  static constexpr ViewRect kPortraitView{-64.0f, 360.0f, 1344.0f, -1780.0f};

  explicit Camera(ViewRect view = kPortraitView) : view_(view) {}

  // Fits the view into a window of that many pixels; the rest is letterbox.
  void Fit(int pixelWidth, int pixelHeight);

  float Scale() const { return scale_; }  // pixels per board unit
  const ViewRect& View() const { return view_; }
  PixelRect Viewport() const { return viewport_; }
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }

  Vec2 WorldToScreen(float x, float y) const;
  Vec2 ScreenToWorld(float px, float py) const;

 private:
  ViewRect view_;
  float scale_ = 1.0f;
  float originX_ = 0.0f;  // window pixel of the view's left edge
  float originY_ = 0.0f;  // window pixel of the view's top edge
  PixelRect viewport_;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
};

}  // namespace sh
