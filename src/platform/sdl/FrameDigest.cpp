/*
 * Hashes a collected draw list into two digests, one of the exact picture and one that ignores the
 * running of idle loops. Items are added in draw order, so a change of order changes the digest as
 * well as a change of look. Fields go in one by one, and which ones depends on the item's kind. A
 * looping clip enters the steady digest once, at its first part, while other items enter both
 * digests in full.
 */
#include "platform/sdl/FrameDigest.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/assets/AnimationClip.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

namespace {
// Which sequences a clip shows and how, without the frames of the looping ones.
void AddParts(const ClipPart& part, FrameDigest& digest) {
  // The number of children goes in before they do, so that trees with the same parts nested
  // differently do not feed the same bytes.
  digest.Add(std::string_view(part.name));
  digest.Add(std::string_view(part.sequence));
  digest.Add(part.playing);
  digest.Add(part.looping);
  digest.Add(part.children.size());
  for (const ClipPart& child : part.children) AddParts(child, digest);
}

void AddItem(const DrawItem& item, const DrawList& list, FrameDigest& digest) {
  digest.Add(item.kind);
  digest.Add(item.order);
  digest.Add(item.transform);
  switch (item.kind) {
    case DrawItem::Kind::Sprite: {
      const SpriteRenderer& s = *item.sprite;
      digest.Add(std::string_view(s.spriteName));
      digest.Add(s.color);
      digest.Add(s.flipX);
      digest.Add(s.flipY);
      digest.Add(s.drawMode);
      digest.Add(s.size.x);
      digest.Add(s.size.y);
      break;
    }
    case DrawItem::Kind::Text: {
      const TextLabel& t = *item.text;
      digest.Add(std::string_view(t.text));
      digest.Add(t.color);
      digest.Add(t.fontSize);
      digest.Add(t.wrapWidth);
      digest.Add(t.align);
      digest.Add(t.fitBox.x);
      digest.Add(t.fitBox.y);
      digest.Add(t.minFontSize);
      break;
    }
    case DrawItem::Kind::ClipSprite: {
      const ClipSprite& part = list.ClipSprites()[item.clipSprite];
      digest.Add(std::string_view(part.sprite));
      digest.Add(part.tint);
      break;
    }
    case DrawItem::Kind::Particles:
      digest.Add(item.particles->startColor);
      break;
  }
}
}  // namespace

void DigestDrawList(const DrawList& list,
                    const std::function<bool(const AnimationClip&)>& loopsOnly, FrameDigest& all,
                    FrameDigest& steady) {
  // Only the exact digest takes the item count: a looping clip may change its number of parts from
  // frame to frame, which would disturb the steady one.
  all.Add(list.Items().size());
  // Clips seen so far, and whether each only loops.
  std::vector<std::pair<const AnimationClip*, bool>> clips;
  for (const DrawItem& item : list.Items()) {
    AddItem(item, list, all);
    if (item.kind != DrawItem::Kind::ClipSprite || !item.clip) {
      AddItem(item, list, steady);
      continue;
    }
    auto seen = std::find_if(clips.begin(), clips.end(),
                             [&](const auto& c) { return c.first == item.clip; });
    if (seen == clips.end()) {
      // With no loopsOnly function every clip counts as changing, and its parts go into both
      // digests.
      const bool loops = loopsOnly && loopsOnly(*item.clip);
      clips.emplace_back(item.clip, loops);
      if (loops) {
        // An idle loop: where the clip stands and what it plays, not the frame it is on
        // (a frame may even show a different number of parts).
        steady.Add(item.clipWorld);
        steady.Add(item.clip->color);
        steady.Add(item.clip->sortingOrder);
        steady.Add(std::string_view(item.clip->clipName));
        AddParts(item.clip->root, steady);
      }
      // The emplace_back may have moved the vector's storage, so the iterator is taken anew; the
      // new entry is the last one.
      seen = clips.end() - 1;
    }
    // Parts of a looping clip add nothing here, as its first part already stood for the whole
    // clip; those of other clips go in one by one.
    if (!seen->second) AddItem(item, list, steady);
  }
}

}  // namespace sh
