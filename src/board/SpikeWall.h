#pragma once
// Spikes on the faces of a wall tile. Units moved into a spiked face die.

#include "platform/Node.h"

namespace sh {

class Tile;
class GameController;

class SpikeWall : public TransientComponent {
 public:
  bool hasSpikesLeft = false;
  bool hasSpikesRight = false;
  bool hasSpikesBottom = false;
  bool hasSpikesTop = false;
  Tile* tile = nullptr;
  bool setupDone = false;

  // Draws how many faces carry spikes and which.
  void Setup();
  // Drops spikes that face a wall or the board's edge and re-shows the rest.
  void UpdateSpikePositions();
  void UpdateSpikeForTutorial();

 private:
  // The tile this component sits on (linked on first use when not set).
  Tile* Owner();
};

}  // namespace sh
