#pragma once
// The cells the chosen action offers a tap: highlighted, and taking taps.

#include <vector>

#include "board/GameController.h"
#include "board/Tile.h"

namespace sh::test {

inline std::vector<Tile*> OfferedTiles(const GameController& gc) {
  std::vector<Tile*> offered;
  for (const auto& column : gc.grid)
    for (Tile* t : column)
      if (t && t->isHighlighted && t->boxCollider->enabled) offered.push_back(t);
  return offered;
}

}  // namespace sh::test
