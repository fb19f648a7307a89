/*
 * Creates the surface first and then the software renderer that draws into it, stopping at the
 * first failure with the reason in `error_`.
 */
#include "platform/sdl/OffscreenTarget.h"

namespace sh {

OffscreenTarget::OffscreenTarget(int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    error_ = "bad target size " + std::to_string(width) + "x" + std::to_string(height);
    return;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    error_ = std::string("no surface: ") + SDL_GetError();
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) error_ = std::string("no software renderer: ") + SDL_GetError();
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer draws into the surface, so it must go first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace sh
