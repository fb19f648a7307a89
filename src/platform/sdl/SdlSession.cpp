#include "platform/sdl/SdlSession.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/engine/Log.h"

namespace sh {

SdlSession::SdlSession(bool video) {
  flags_ = SDL_INIT_EVENTS | (video ? SDL_INIT_VIDEO : 0u);
  // Subsystems, not SDL_Init: the audio back end starts and stops its own.
  if (SDL_InitSubSystem(flags_) != 0) {
    flags_ = 0;
    error_ = std::string("SDL could not start: ") + SDL_GetError();
    return;
  }
  // A window takes game controllers too; without them the keyboard and mouse still play.
  if (video) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
      flags_ |= SDL_INIT_GAMECONTROLLER;
    else
      Log::Warning("No game controllers: {0}", SDL_GetError());
  }
  // PNG for screenshots; SVG is built in and needs no start.
  IMG_Init(IMG_INIT_PNG);
  if (TTF_Init() != 0) {
    error_ = std::string("SDL_ttf could not start: ") + TTF_GetError();
    return;
  }
  ttf_ = true;
  ok_ = true;
}

SdlSession::~SdlSession() {
  if (ttf_) TTF_Quit();
  IMG_Quit();
  if (flags_) SDL_QuitSubSystem(flags_);
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

}  // namespace sh
