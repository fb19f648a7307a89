#pragma once
// The scripted lesson: its fixed board and its step counter.

#include <array>
#include <string>

#include "platform/Geometry.h"
#include "platform/Node.h"
#include "platform/Routine.h"

namespace sh {

class GameController;

class TutorialController : public Component {
 public:
  using Template = std::array<std::array<int, 5>, 5>;  // [row][column] cell codes

  // The tutorial board, quadrant by quadrant (top-left, top-right, bottom-left, bottom-right).
  static const std::array<Template, 4> levelParts;

  GameController* GC = nullptr;
  int tutorialStep = 0;

  Routine CoNextTutorialStep();
  // A bubble that removes every bubble 3 s after it appears.
  Routine CoCreateTimedTextBubble(std::string text, Vec3 position, double delay);
  void RemoveAllTextBubbles();
  void RemoveAllTutorialArrows();
};

}  // namespace sh
