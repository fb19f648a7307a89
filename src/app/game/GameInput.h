#pragma once
// What the window's keys and taps do on the board: every one goes through the
// same entry points as a finger on the phone (a button press, a cell tap).

#include <cstdint>

#include "platform/sdl/SdlInput.h"
#include "world/GameScene.h"

namespace sh {

class Node;

// Keys 1-5: shield (or dash while the dash button stands in its place), hook,
// throw, dash (only while shown) and leap, each pressed like its button.
void PressActionKey(GameScene& scene, int key);
// A tap on a cell (or anything with a collider but no handler of its own).
void TapCell(GameScene& scene, Node* tapped);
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
