/*
 * Gives the shared picture decoder a function that turns encoded image bytes into tightly packed
 * rows of 32-bit pixels through SDL_image, or into an error text when they cannot be loaded or
 * converted.
 */
#include "platform/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

#include "platform/assets/RuntimeImages.h"

namespace sh {

void InstallSdlImageDecoder() {
  PictureDecoder& decoder = RuntimeImages::Instance().decoder();
  // A decode function already set stays in place, so a repeated call changes nothing.
  if (decoder.HasDecode()) return;
  // Runs on the decoder's worker: SDL_image decodes from memory into surfaces of its own.
  decoder.SetDecode([](std::string_view bytes,
                       std::string& error) -> std::optional<DecodedPicture> {
    if (bytes.size() > INT_MAX) {
      error = "the picture is too large";
      return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands rw to SDL_image, which closes it after loading, so it must not be closed here.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    SDL_Surface* surface =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!surface) {
      error = IMG_GetError();
      return std::nullopt;
    }
    DecodedPicture picture;
    picture.width = surface->w;
    picture.height = surface->h;
    picture.pixels.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4);
    SDL_LockSurface(surface);
    // A surface row may be padded to a pitch above width times 4, so one copy of the whole block
    // could skew the picture.
    for (int y = 0; y < surface->h; ++y)
      std::memcpy(
          picture.pixels.data() + static_cast<size_t>(y) * surface->w * 4,
          static_cast<const char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
          static_cast<size_t>(surface->w) * 4);
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return picture;
  });
}

}  // namespace sh
