#pragma once
// Turns taps on highlighted cells into the hero's actions.

#include "platform/Node.h"

namespace sh {

class GameController;

class InteractionController : public Component {
 public:
  GameController* GC = nullptr;
};

}  // namespace sh
