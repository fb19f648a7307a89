#pragma once
// Pictures that arrive while the game runs (downloaded icons), kept as their encoded bytes
// under a sprite name so that sprites can show them like any art. The renderer decodes them;
// a decoder installed by the front end checks them when they are added.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Geometry.h"

namespace sh {

class RuntimeImages {
 public:
  struct Image {
    std::string bytes;  // PNG, JPEG ... as received
    Vec2 size;          // pixels, drawn one board unit each
  };
  // The picture's size in pixels, or nothing when the bytes are not a picture it can read.
  using Decoder = std::function<std::optional<Vec2>(std::string_view bytes)>;

  static RuntimeImages& Instance();

  void SetDecoder(Decoder decoder) { decoder_ = std::move(decoder); }
  bool HasDecoder() const { return static_cast<bool>(decoder_); }

  // Keeps `bytes` under a new sprite name; nothing (logged by the caller) when they cannot be
  // decoded or no decoder is installed.
  std::optional<std::string> Add(std::string_view bytes);
  const Image* Find(std::string_view name) const;
  void Remove(const std::string& name);
  size_t Count() const { return images_.size(); }

  // Names start with this, so no art file can be taken for one.
  static constexpr std::string_view kPrefix = "runtime:";

 private:
  Decoder decoder_;
  std::map<std::string, Image, std::less<>> images_;
  uint64_t next_ = 1;
};

}  // namespace sh
