#pragma once
// Lets RuntimeImages check downloaded pictures with SDL_image, from memory.

namespace sh {

void InstallSdlImageDecoder();

}  // namespace sh
