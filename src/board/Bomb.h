#pragma once
// The two-turn fuse and blast of a thrown bomb.

#include <cstdint>

#include "platform/Node.h"

namespace sh {

class Unit;
class GameController;

class Bomb : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* gc = nullptr;
  int32_t bombTimer = 2;
  Unit* thrownByUnit = nullptr;
  int32_t bombedUnitAmount = 0;

  // One fuse tick, called by the enemy turn.
  void UpdateTimer();
};

}  // namespace sh
