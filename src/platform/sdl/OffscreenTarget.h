#pragma once
// A window-less render target: a pixel surface with SDL's software renderer,
// the same pixels on every machine (screenshots, tests, benchmarks).

#include <SDL.h>

#include <string>

namespace sh {

class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool Ok() const { return renderer_ != nullptr; }
  const std::string& Error() const { return error_; }
  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Surface* Surface() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string error_;
};

}  // namespace sh
