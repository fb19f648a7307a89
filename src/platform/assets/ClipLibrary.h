#pragma once
// The art's animation clips, loaded from one JSON file per clip name (format in
// assets/clips/README.md). Advances the frames of a clip's ClipPart tree and
// turns it into sprites to draw. Headless: the window front end draws the items.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/AnimationClip.h"
#include "platform/engine/Geometry.h"

namespace sh {

// One sprite of an evaluated clip, in the clip's local space: board units, y up,
// rotation in radians counter-clockwise about the sprite's anchor, scale applied first.
struct ClipDrawItem {
  std::string sprite;
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  Color tint;     // includes the clip's colour and the part's alpha
  int order = 0;  // added to the clip's sortingOrder; items come back to front
};

class ClipLibrary {
 public:
  ClipLibrary();
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  static ClipLibrary& Instance();

  // Loads every *.json file of the folder; a malformed file is logged and skipped.
  // False when the folder cannot be read or any file was skipped.
  bool LoadDirectory(const std::filesystem::path& dir);
  // One file; the clip is named after the file's stem.
  bool LoadFile(const std::filesystem::path& file);
  bool Has(std::string_view clipName) const;

  // Moves the frame of every playing part by the frames `dt` seconds hold at the
  // clip's frame rate: a looping sequence wraps, any other holds on its last frame.
  void Advance(AnimationClip& clip, double dt) const;
  // The sprites the clip shows now, appended to `out` back to front.
  void Evaluate(const AnimationClip& clip, std::vector<ClipDrawItem>& out) const;
  // True when nothing in the clip plays towards an end: every playing part shows a
  // sequence that wraps (an idle loop), so its frames change but nothing happens.
  bool LoopsOnly(const AnimationClip& clip) const;

  // What the art holds, for tests and tools: whether a child clip of that name is
  // placed anywhere, whether one has the sequence, and every sprite a clip can draw.
  bool HasPart(std::string_view clipName, std::string_view partName) const;
  bool HasSequence(std::string_view clipName, std::string_view partName,
                   std::string_view sequence) const;
  std::vector<std::string> SpritesUsed(std::string_view clipName) const;

  struct Definition;

 private:
  const Definition* Find(std::string_view clipName) const;

  std::map<std::string, std::unique_ptr<Definition>, std::less<>> clips_;
};

}  // namespace sh
