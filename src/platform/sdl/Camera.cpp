/*
 * Fits the view into the window at one scale for both axes and converts points both ways with that
 * scale and origin, so Fit() has to run first and again after a resize.
 */
#include "platform/sdl/Camera.h"

#include <algorithm>
#include <cmath>

namespace sh {

void Camera::Fit(int pixelWidth, int pixelHeight) {
  windowWidth_ = std::max(pixelWidth, 1);
  windowHeight_ = std::max(pixelHeight, 1);
  // The tighter axis decides: the 1408 x 2140 portrait view in a 704 x 1200 window gets min(0.5,
  // 0.56) = 0.5, leaving 65 pixels above and below.
  scale_ = std::min(static_cast<float>(windowWidth_) / view_.Width(),
                    static_cast<float>(windowHeight_) / view_.Height());
  float contentW = view_.Width() * scale_;
  float contentH = view_.Height() * scale_;
  // Whole pixels, so that the same window always gives the same picture.
  originX_ = std::round((static_cast<float>(windowWidth_) - contentW) * 0.5f);
  originY_ = std::round((static_cast<float>(windowHeight_) - contentH) * 0.5f);
  viewport_ =
      PixelRect{static_cast<int>(originX_), static_cast<int>(originY_),
                static_cast<int>(std::lround(contentW)), static_cast<int>(std::lround(contentH))};
}

Vec2 Camera::WorldToScreen(float x, float y) const {
  return Vec2{originX_ + (x - view_.left) * scale_, originY_ + (view_.top - y) * scale_};
}

Vec2 Camera::ScreenToWorld(float px, float py) const {
  return Vec2{view_.left + (px - originX_) / scale_, view_.top - (py - originY_) / scale_};
}

}  // namespace sh
