#pragma once
// Spikes on the faces of a wall tile. Units moved into a spiked face die.

#include "board/Unit.h"
#include "platform/engine/Node.h"

namespace sh {

class Tile;
class GameController;

class SpikeWall final : public TransientComponent {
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

  // The face turned towards `side`: `up` is the top face.
  bool HasSpikes(Unit::MoveDir side) const;
  // Breaks the spikes of that face (a shield or a bomb hit it).
  void RemoveSpikes(Unit::MoveDir side);

 private:
  // The tile this component sits on (linked on first use when not set).
  Tile* Owner();
};

}  // namespace sh
