/*
 * Decodes the text one code point at a time and stops at the first that is malformed or invisible.
 * Empty text passes.
 */
#include "server/DisplayName.h"

#include <cstdint>

namespace sh::server {
namespace {

bool Invisible(uint32_t c) {
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0xad || c == 0x61c || c == 0x180e ||
         (c >= 0x200b && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e) ||
         (c >= 0x2060 && c <= 0x206f) || c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb) ||
         (c >= 0xe0000 && c <= 0xe007f);
}

}  // namespace

bool HidesWhatItIs(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t c = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if ((lead & 0xe0) == 0xc0) {
      length = 2;
      c = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      length = 3;
      c = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
      length = 4;
      c = lead & 0x07;
    } else {
      return true;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return true;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return true;
      // Each continuation byte adds six bits: E2 80 AE goes 0x2, 0x80, 0x202e, a direction
      // override that Invisible then catches.
      c = (c << 6) | (next & 0x3f);
    }
    // Over-long forms and surrogates are not UTF-8 either.
    static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 AF would decode to 0x2f, a plain slash, but two bytes must give at least 0x80.
    if (c < kLeast[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return true;
    if (Invisible(c)) return true;
    i += length;
  }
  return false;
}

}  // namespace sh::server
