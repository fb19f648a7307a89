#include "platform/text/TextCap.h"

namespace sh {

std::string CapText(std::string_view text, size_t maxCharacters) {
  if (maxCharacters == 0) return {};
  // Byte offset where each character starts; a continuation byte starts none.
  auto starts = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
  size_t characters = 0;
  size_t keep = text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    if (!starts(text[i])) continue;
    if (characters == maxCharacters - 1) keep = i;
    if (++characters > maxCharacters) return std::string(text.substr(0, keep)) + "\u2026";
  }
  return std::string(text);
}

}  // namespace sh
