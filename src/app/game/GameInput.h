#pragma once
// What the window's arrows and Enter do, and watchers of the board for scripts. Taps and the action
// keys go through the game's one input path, BoardInput.

#include <cstdint>

#include "platform/sdl/SdlInput.h"
#include "world/GameScene.h"

namespace sh {

class Node;

// Arrows, page keys and Enter: the help screen scrolls; on the board the cell cursor moves and
// Enter taps its cell.
void PressNavigationKey(GameScene& scene, NavKey key);

// Notices each start of the hero's turn (to trace it for scripts and smoke tests).
class TurnWatcher {
 public:
  // True once per hero turn, at the step it begins.
  bool Check(const GameScene& scene);
  int Turns() const { return turns_; }

 private:
  bool armed_ = true;
  int turns_ = 0;
};

// Notices each lesson step once its bubble stands on screen.
class LessonWatcher {
 public:
  bool Check(const GameScene& scene);
  int Step() const { return step_; }

 private:
  int step_ = 0;
};

}  // namespace sh
