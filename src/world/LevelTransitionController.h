#pragma once
// The climb between two depths, shown over the board.

#include "platform/Node.h"
#include "platform/Routine.h"

namespace sh {

class LevelTransitionController : public Component {
 public:
  Routine CoToggleTransitionUI(bool isActive, int depth);
};

}  // namespace sh
