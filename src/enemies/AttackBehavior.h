#pragma once
// The base of every enemy attack: the check the turn engine asks, and the attack
// it starts right after a yes. The attack ends with its unit no longer busy.

#include "platform/engine/Node.h"

namespace sh {

class Unit;
class GameController;
class AI;

class AttackBehavior : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* gc = nullptr;
  AI* ai = nullptr;

  virtual bool CanAttack() const = 0;
  // Called with the unit already busy.
  virtual void Attack() = 0;
};

}  // namespace sh
