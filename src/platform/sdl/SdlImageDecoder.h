#pragma once
// Lets RuntimeImages decode downloaded pictures with SDL_image, from memory, off the game thread.

namespace sh {

void InstallSdlImageDecoder();

}  // namespace sh
