// shieldhook-icon: renders the hero icon art to the PNG sizes a desktop wants, the drawing
// centred and filling the square (in the game it sits off-centre on its button). Run by the build.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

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
      if (row[x * 4 + 3] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return SDL_Rect{0, 0, s->w, s->h};
  return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: shieldhook-icon ICON.svg SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 8 || size > 2048) {
    std::fprintf(stderr, "shieldhook-icon: size must be 8 to 2048, not %s\n", argv[2]);
    return 2;
  }
  // Measure once, then draw large enough that the drawing fills 92% of the square.
  SDL_Surface* probe = Render(argv[1], size);
  SDL_Surface* image = nullptr;
  if (probe) {
    const SDL_Rect box = Content(probe);
    SDL_FreeSurface(probe);
    const double scale = 0.92 * size / std::max(box.w, box.h);
    image = Render(argv[1], static_cast<int>(size * scale + 0.5));
  }
  if (!image) {
    std::fprintf(stderr, "shieldhook-icon: cannot render %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  const SDL_Rect box = Content(image);
  SDL_Rect from{box.x + box.w / 2 - size / 2, box.y + box.h / 2 - size / 2, size, size};
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  bool written = false;
  if (icon) {
    SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
    SDL_FillRect(icon, nullptr, 0);
    SDL_Rect to{0, 0, size, size};
    written = SDL_BlitSurface(image, &from, icon, &to) == 0 && IMG_SavePNG(icon, argv[3]) == 0;
    SDL_FreeSurface(icon);
  }
  SDL_FreeSurface(image);
  if (!written) {
    std::fprintf(stderr, "shieldhook-icon: cannot write %s: %s\n", argv[3], SDL_GetError());
    return 1;
  }
  return 0;
}
