#pragma once
// Which font files draw a label in a given language. No single free font holds
// Latin, Cyrillic, kana and hanzi, so a label gets an ordered chain: the first
// font that has a glyph draws it. The label's outline, underlay and glow are
// copied to every font of the chain so a fallback glyph looks like its
// neighbours.

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"

namespace sh {

struct TextStyle {
  Color outline{0, 0, 0, 0};
  float outlineWidth = 0.0f;
  Color underlay{0, 0, 0, 0};
  Vec2 underlayOffset;
  Color glow{0, 0, 0, 0};
  float glowWidth = 0.0f;
  bool operator==(const TextStyle&) const = default;
};

struct StyledFont {
  std::filesystem::path file;
  TextStyle style;
};

// Existing font files for `language` (a name of Localization::Languages(); any
// other name gets the English chain), the language's own script first. Each font
// is looked up in $SHIELDHOOK_FONTS_DIR, then through fontconfig (the same family,
// or another font with the same scripts), then in /usr/share/fonts and
// /usr/local/share/fonts; a missing one is logged once and left out.
std::vector<std::filesystem::path> FontFallbackChain(std::string_view language);

// The chain with `labelStyle` copied unchanged onto each font.
std::vector<StyledFont> StyledFallbackChain(std::string_view language, const TextStyle& labelStyle);

}  // namespace sh
