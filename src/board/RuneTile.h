#pragma once
// A floor rune that redirects sliding units and turns when something stops on it.

#include "board/Tile.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

class RuneTile final : public TransientComponent {
 public:
  Tile* tile = nullptr;
  bool setupDone = false;

  void Setup(bool reroll);
  void SetRuneDirection(Tile::RuneDir dir);
  Routine CoSwitch();

 private:
  // The tile this component sits on (linked on first use when not set).
  Tile* Owner();
};

}  // namespace sh
