#pragma once
// Vector animation clips: a tree of named child clips, each holding the name of
// the sequence it shows and its current frame. Game code selects sequences and
// frames by name; the window front end draws them.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"

namespace sh {

struct ClipPart {
  std::string name;
  std::string sequence;
  int frame = 1;
  bool playing = true;
  bool looping = true;
  std::deque<ClipPart> children;  // a deque: adding a child keeps references valid

  // The first child clip of that name, created when the art has none yet.
  ClipPart& Child(std::string_view childName);
  // Every descendant clip of that name (depth first).
  void FindAll(std::string_view partName, std::vector<ClipPart*>& out);
  void GotoAndPlay(int startFrame) {
    frame = startFrame;
    playing = true;
  }
  void GotoAndStop(int stopFrame) {
    frame = stopFrame;
    playing = false;
  }
};

class AnimationClip final : public Component {
 public:
  std::string clipName;  // the art's clip name ("player", "meleeAnim", ...)
  ClipPart root;
  Color color = Color::White();
  int sortingOrder = 0;
  // Time since the last whole frame, so that steps shorter than a frame add up. Kept on the
  // clip, not in a table keyed by clips: such a table grew with every clip ever made.
  double frameCarry = 0.0;

  ~AnimationClip() override;
};

}  // namespace sh
