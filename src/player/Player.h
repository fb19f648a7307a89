#pragma once
// The hero's own component: its leap and throw, facing and health.

#include "platform/Node.h"

namespace sh {

class Unit;
class GameController;

class Player : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* GC = nullptr;

  // The one place the hero loses health; `attacker` decides the death type.
  void RemoveHealth(int amount, Unit* attacker);
};

}  // namespace sh
