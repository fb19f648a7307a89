#pragma once
// A digest of everything a drawn frame depends on: two frames with the same digest look
// the same, so the window can leave the last one on screen instead of drawing it again.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/engine/Geometry.h"
#include "platform/sdl/DrawList.h"

namespace sh {

class FrameDigest {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      value_ ^= bytes[i];
      value_ *= 0x100000001b3ULL;  // FNV-1a
    }
  }
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    Add(&value, sizeof value);
  }
  void Add(std::string_view text) {
    Add(text.size());
    Add(text.data(), text.size());
  }
  void Add(const Color& c) {
    Add(c.r);
    Add(c.g);
    Add(c.b);
    Add(c.a);
  }
  void Add(const WorldTransform& t) {
    Add(t.position.x);
    Add(t.position.y);
    Add(t.scale.x);
    Add(t.scale.y);
    Add(t.rotation);
  }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 0xcbf29ce484222325ULL;
};

// Adds every sprite, text and clip part of the list with what it looks like to `all`, and
// the same to `steady` except the frames of clips that only loop (`loopsOnly`), which
// change on their own. Particle effects count only by their place: the renderer adds
// their live particles itself.
void DigestDrawList(const DrawList& list,
                    const std::function<bool(const AnimationClip&)>& loopsOnly, FrameDigest& all,
                    FrameDigest& steady);

}  // namespace sh
