/*
 * Bridges the clip library to the scene graph and the draw list. Load builds the library that the
 * other calls rely on; before it, advancing and expanding do nothing. Advance moves clips along in
 * game time, and Expand then turns a clip's present state into placed sprites without changing it.
 */
#include "platform/sdl/ClipSet.h"

#include "platform/assets/AnimationClip.h"
#include "platform/assets/ClipLibrary.h"
#include "platform/engine/Log.h"

namespace sh {

ClipSet::ClipSet() = default;
ClipSet::~ClipSet() = default;

bool ClipSet::Load(const std::filesystem::path& directory) {
  library_ = std::make_unique<ClipLibrary>();
  // The clips that did load still draw; the library has logged what did not.
  bool complete = library_->LoadDirectory(directory);
  if (!complete) Log::Error("Some animation clips in {0} could not be loaded.", directory.string());
  // Set even after a partial load, so Loaded() tells that Load ran, not that every clip was read.
  loaded_ = true;
  return complete;
}

void ClipSet::Advance(Node& root, double dt) const {
  if (!library_) return;
  std::vector<AnimationClip*> clips;
  root.GetComponentsInChildren(clips);
  for (AnimationClip* clip : clips)
    if (clip->node()->ActiveInHierarchy()) library_->Advance(*clip, dt);
}

// Without a library a clip has no frames to show, so it counts as only looping.
bool ClipSet::LoopsOnly(const AnimationClip& clip) const {
  return !library_ || library_->LoopsOnly(clip);
}

void ClipSet::Expand(const AnimationClip& clip, const WorldTransform& world,
                     std::vector<ClipSpriteOut>& out) const {
  if (!library_) return;
  std::vector<ClipDrawItem> items;
  library_->Evaluate(clip, items);
  for (const ClipDrawItem& item : items) {
    ClipSpriteOut sprite;
    sprite.sprite.sprite = item.sprite;
    sprite.sprite.transform =
        world.Then({item.x, item.y}, {item.scaleX, item.scaleY}, item.rotation);
    sprite.sprite.tint = item.tint;  // already holds the clip's colour
    sprite.order = item.order;
    out.push_back(std::move(sprite));
  }
}

}  // namespace sh
