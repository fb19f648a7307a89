#pragma once
// What the window's arrows and Enter do. Taps and the action keys go through the game's one input
// path, BoardInput; the board's watchers for scripts are in world/TurnWatcher.h.

#include "platform/sdl/SdlInput.h"
#include "world/GameScene.h"
#include "world/TurnWatcher.h"

namespace sh {

class Node;

// Arrows, page keys and Enter: the help screen scrolls; on the board the cell cursor moves and
// Enter taps its cell.
void PressNavigationKey(GameScene& scene, NavKey key);

}  // namespace sh
