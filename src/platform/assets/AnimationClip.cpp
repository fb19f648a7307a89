/*
 * Looks up named parts in a clip tree and drops a clip's tweens when it is destroyed.
 */
#include "platform/assets/AnimationClip.h"

#include "platform/engine/Tween.h"

namespace sh {

ClipPart& ClipPart::Child(std::string_view childName) {
  for (auto& c : children)
    if (c.name == childName) return c;
  ClipPart& part = children.emplace_back();
  part.name = std::string(childName);
  return part;
}

// Appends without clearing `out`. A match is searched as well, so a part of the same name nested
// inside it follows its parent.
void ClipPart::FindAll(std::string_view partName, std::vector<ClipPart*>& out) {
  for (auto& c : children) {
    if (c.name == partName) out.push_back(&c);
    c.FindAll(partName, out);
  }
}

AnimationClip::~AnimationClip() {
  if (Tweener::HasCurrent()) Tweener::Current().KillTarget(this);
}

}  // namespace sh
