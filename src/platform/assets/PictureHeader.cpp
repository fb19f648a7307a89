#include "platform/assets/PictureHeader.h"

#include <cstdint>

namespace sh {

namespace {
uint32_t Byte(std::string_view b, size_t at) { return static_cast<unsigned char>(b[at]); }
uint32_t Big16(std::string_view b, size_t at) { return Byte(b, at) << 8 | Byte(b, at + 1); }
uint32_t Big32(std::string_view b, size_t at) { return Big16(b, at) << 16 | Big16(b, at + 2); }

std::optional<PictureSize> Sized(uint32_t width, uint32_t height, std::string& error) {
  if (width == 0 || height == 0 || width > 1u << 30 || height > 1u << 30) {
    error = "the picture declares " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels";
    return std::nullopt;
  }
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PictureSize> Png(std::string_view b, std::string& error) {
  // Signature, then the first chunk, which must be IHDR: length, type, width, height.
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
    error = "the PNG has no header chunk";
    return std::nullopt;
  }
  return Sized(Big32(b, 16), Big32(b, 20), error);
}

std::optional<PictureSize> Jpeg(std::string_view b, std::string& error) {
  // Segments after the start-of-image marker, up to the first start-of-frame, which holds the size.
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (Byte(b, at) != 0xFF) break;
    const uint32_t marker = Byte(b, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    const uint32_t length = Big16(b, at + 2);
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size() || length < 7) break;
      return Sized(Big16(b, at + 7), Big16(b, at + 5), error);
    }
    if (marker == 0xD9 || marker == 0xDA || length < 2) break;  // image data before any frame
    at += 2 + length;
  }
  error = "the JPEG has no frame header";
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> DeclaredPictureSize(std::string_view bytes, std::string& error) {
  if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return Png(bytes, error);
  if (bytes.size() >= 3 && Byte(bytes, 0) == 0xFF && Byte(bytes, 1) == 0xD8 &&
      Byte(bytes, 2) == 0xFF)
    return Jpeg(bytes, error);
  // Other formats (GIF frames can be larger than the header says) are not taken.
  error = "not a PNG or JPEG picture";
  return std::nullopt;
}

}  // namespace sh
