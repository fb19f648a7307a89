// Tints the cells the enemies threaten during the hero's turn.
#include "board/GameController.h"
#include "platform/Log.h"

namespace sh {

void GameController::ToggleDangerTileDisplay(bool isActive) {
  Log::Debug("Toggle Danger Display {0}", isActive);
  if (isActive) return;  // the threat table comes with the enemies' attacks
  for (auto& column : grid)
    for (Tile* tile : column)
      if (tile) tile->ToggleTileDanger(false);
}

}  // namespace sh
