#pragma once
// The animation clips the window draws: loads the clip files, advances the
// playing parts with game time and expands a clip into placed sprites.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/sdl/DrawList.h"

namespace sh {

class ClipLibrary;

class ClipSet {
 public:
  ClipSet();
  ~ClipSet();
  ClipSet(const ClipSet&) = delete;
  ClipSet& operator=(const ClipSet&) = delete;

  // False (logged) when a clip file could not be read; the others still draw.
  bool Load(const std::filesystem::path& directory);
  bool Loaded() const { return loaded_; }
  // Advances every clip under `root` by `dt` seconds of game time.
  void Advance(Node& root, double dt) const;
  // See ClipLibrary::LoopsOnly.
  bool LoopsOnly(const AnimationClip& clip) const;
  // Appends the clip's sprites in world space.
  void Expand(const AnimationClip& clip, const WorldTransform& world,
              std::vector<ClipSpriteOut>& out) const;

 private:
  std::unique_ptr<ClipLibrary> library_;
  bool loaded_ = false;
};

}  // namespace sh
