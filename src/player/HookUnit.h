#pragma once
// Throws its unit's hook and pulls what it grabs (hero and satyr alike).

#include "platform/Node.h"

namespace sh {

class Unit;
class GameController;

class HookUnit : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* GC = nullptr;
};

}  // namespace sh
