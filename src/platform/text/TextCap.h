#pragma once
// Texts from outside the game (a downloaded list, a score table) cut to what their screen can
// show before they reach a label: a hostile 100 KB name costs one pass over it, not a frame's
// worth of text layout.

#include <cstddef>
#include <string>
#include <string_view>

namespace sh {

// `text` when it has at most `maxCharacters` UTF-8 characters, else its first maxCharacters - 1
// followed by "…". Never cuts inside a character.
std::string CapText(std::string_view text, size_t maxCharacters);

}  // namespace sh
