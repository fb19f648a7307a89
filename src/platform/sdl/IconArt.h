#pragma once
// The hero icon art as a desktop icon: the drawing centred and filling the square (in the game it
// sits off-centre on its button). Used by the window and by the build's icon tool.

#include <SDL.h>

namespace sh {

// An RGBA surface of size x size, or null (SDL_GetError says why). The caller frees it.
SDL_Surface* RenderIconArt(const char* svgFile, int size);

}  // namespace sh
