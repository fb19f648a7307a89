// shieldhook-icon: renders the hero icon art to the PNG sizes a desktop wants. Run by the build.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/IconArt.h"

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
  SDL_Surface* icon = sh::RenderIconArt(argv[1], size);
  if (!icon) {
    std::fprintf(stderr, "shieldhook-icon: cannot render %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  const bool written = IMG_SavePNG(icon, argv[3]) == 0;
  SDL_FreeSurface(icon);
  if (!written) {
    std::fprintf(stderr, "shieldhook-icon: cannot write %s: %s\n", argv[3], SDL_GetError());
    return 1;
  }
  return 0;
}
