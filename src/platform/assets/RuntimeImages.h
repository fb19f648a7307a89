#pragma once
// Pictures that arrive while the game runs (downloaded icons), kept decoded under a sprite name
// so that sprites can show them like any art. They are decoded off the game thread by `decoder`
// (whose decoding function the front end installs) and added here once decoded.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/PictureDecoder.h"
#include "platform/engine/Geometry.h"

namespace sh {

class RuntimeImages {
 public:
  struct Image {
    std::shared_ptr<const std::string> pixels;  // ARGB8888, rows top first
    Vec2 size;                                  // pixels, drawn one board unit each
  };

  static RuntimeImages& Instance();

  PictureDecoder& decoder() { return decoder_; }

  // Keeps a decoded picture under a new sprite name; nothing when it is empty or the pictures
  // kept would pass kMaxTotalBytes.
  std::optional<std::string> Add(DecodedPicture picture);
  const Image* Find(std::string_view name) const;
  void Remove(const std::string& name);
  size_t Count() const { return images_.size(); }
  size_t TotalBytes() const { return totalBytes_; }

  // Names start with this, so no art file can be taken for one.
  static constexpr std::string_view kPrefix = "runtime:";
  // Fifty icons of 512 x 512 pixels.
  static constexpr size_t kMaxTotalBytes = 50u << 20;

 private:
  std::map<std::string, Image, std::less<>> images_;
  size_t totalBytes_ = 0;
  uint64_t next_ = 1;
  PictureDecoder decoder_;
};

}  // namespace sh
