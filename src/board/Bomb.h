#pragma once
// The two-turn fuse and blast of a thrown bomb.

#include <cstdint>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

class Unit;
class Tile;
class GameController;

class Bomb final : public TransientComponent {
 public:
  Unit* unit = nullptr;
  GameController* gc = nullptr;
  int32_t bombTimer = 2;
  Unit* thrownByUnit = nullptr;
  int32_t bombedUnitAmount = 0;

  // One fuse tick, called by the enemy turn.
  void UpdateTimer();
  // The blast: the four neighbours, then the bomb itself.
  Routine CoExplode();
  // The blast's effect on one neighbour.
  bool BombTile(Tile* tile);

 private:
  GameController* Board() const;
};

}  // namespace sh
