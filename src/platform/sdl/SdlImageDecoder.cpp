#include "platform/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>

#include "platform/assets/RuntimeImages.h"

namespace sh {

void InstallSdlImageDecoder() {
  RuntimeImages& images = RuntimeImages::Instance();
  if (images.HasDecoder()) return;
  images.SetDecoder([](std::string_view bytes) -> std::optional<Vec2> {
    if (bytes.size() > INT_MAX) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) return std::nullopt;
    Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    return size;
  });
}

}  // namespace sh
