#pragma once
// Watchers of the board in play for scripts and smoke tests: `--log-turns` prints a line at each
// hero turn and at each lesson note they notice. Asked once per displayed frame.

#include "world/GameScene.h"

namespace sh {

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
