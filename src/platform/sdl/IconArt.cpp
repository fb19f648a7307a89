/*
 * Turns an SVG file into a square icon by rasterising it twice. The first raster only serves to
 * measure the visible pixels, and the second is scaled by that measurement. A square window
 * centred on the second raster's visible pixels is then copied out. Each intermediate surface is
 * freed here, so the caller owns just the returned one.
 */
#include "platform/sdl/IconArt.h"

#include <SDL_image.h>

#include <algorithm>

namespace sh {

namespace {

SDL_Surface* Render(const char* file, int size) {
  SDL_RWops* in = SDL_RWFromFile(file, "rb");
  if (!in) return nullptr;
  SDL_Surface* drawn = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (!drawn) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  return rgba;
}

// The smallest rectangle holding every pixel that is not fully transparent.
SDL_Rect Content(SDL_Surface* s) {
  int left = s->w, top = s->h, right = -1, bottom = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      // RGBA32 is R, G, B, A in memory on either byte order, so byte 3 is the alpha.
      if (row[x * 4 + 3] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // A blank drawing counts as full size, which keeps the caller from dividing by zero.
  if (right < 0) return SDL_Rect{0, 0, s->w, s->h};
  return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

SDL_Surface* RenderIconArt(const char* svgFile, int size) {
  // Measure once, then draw large enough that the drawing fills 92% of the square.
  SDL_Surface* probe = Render(svgFile, size);
  if (!probe) return nullptr;
  const SDL_Rect measured = Content(probe);
  SDL_FreeSurface(probe);
  // With size 64 and a 32x20 drawing, scale is 1.84 and the second raster is asked for at 118,
  // making the drawing about 59 wide.
  const double scale = 0.92 * size / std::max(measured.w, measured.h);
  SDL_Surface* image = Render(svgFile, static_cast<int>(size * scale + 0.5));
  if (!image) return nullptr;
  const SDL_Rect box = Content(image);
  // The window may reach past the raster's edges; the blit clips it and shifts the target to
  // match, leaving the rest transparent.
  SDL_Rect from{box.x + box.w / 2 - size / 2, box.y + box.h / 2 - size / 2, size, size};
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (icon) {
    // Copies alpha as it is instead of blending onto the empty icon.
    SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
    SDL_FillRect(icon, nullptr, 0);
    SDL_Rect to{0, 0, size, size};
    if (SDL_BlitSurface(image, &from, icon, &to) != 0) {
      SDL_FreeSurface(icon);
      icon = nullptr;
    }
  }
  SDL_FreeSurface(image);
  return icon;
}

}  // namespace sh
