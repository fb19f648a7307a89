#pragma once
// The window's side of a hint: the board and turn it was asked on, and showing the bot's answer
// as the chosen action with its preview.

#include "sim/HintWorker.h"
#include "world/GameScene.h"

namespace sh {

class GameController;

// A hint asked for: the board and turn it was asked on.
struct PendingHint {
  GameController* board = nullptr;
  int boardsTornDown = 0;
  int turn = 0;
  bool asked = false;
};

// Shows the bot's answer as the chosen action and its preview on the board it was asked for,
// still at that turn (`turn` counts the hero turns); an answer for a board moved on is dropped.
void ShowHint(HintWorker& hints, PendingHint& hint, const GameScene& scene, int turn);

}  // namespace sh
