#pragma once
// The enemies' attack behaviours. Each sits beside the unit's AI.

#include "platform/Node.h"

namespace sh {

class Unit;
class GameController;
class AI;

class AttackBehavior : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* gc = nullptr;
  AI* ai = nullptr;
};

class StabBehavior : public AttackBehavior {};
class ShootBehavior : public AttackBehavior {};
class RamBehavior : public AttackBehavior {};
class PushBehavior : public AttackBehavior {};
class HookBehavior : public AttackBehavior {};
class TeleportBehavior : public AttackBehavior {};
class ThrowBombBehavior : public AttackBehavior {};
class ObstructorBehavior : public AttackBehavior {};

}  // namespace sh
