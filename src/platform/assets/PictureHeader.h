#pragma once
// The size a picture file declares, read from its header without decoding it: a downloaded
// picture is refused on its declared size before a decoder would allocate for it (a small PNG
// can declare 20000 x 20000 pixels, 1.6 GB once decoded).

#include <optional>
#include <string>
#include <string_view>

namespace sh {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The declared size of a PNG or JPEG; nothing, with `error` set, for any other bytes or a header
// cut short.
std::optional<PictureSize> DeclaredPictureSize(std::string_view bytes, std::string& error);

}  // namespace sh
