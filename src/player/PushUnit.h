#pragma once
// Pushes the unit in front when its unit runs into it.

#include "platform/Node.h"

namespace sh {

class Unit;
class GameController;

class PushUnit : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* GC = nullptr;
};

}  // namespace sh
