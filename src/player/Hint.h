#pragma once
// A hint on request: the bot's best action for the board in play, shown as the chosen action
// with its preview; the player still taps to act. The window fills `request`; the board only
// offers it (the pause menu's Hint button, the key H).

#include <functional>

namespace sh {

class GameController;

struct Hint {
  // Asks for a hint for the board in play; empty where nothing can think one up.
  static std::function<void()> request;
  // Normal and expert runs at the hero's turn: not the daily, the odyssee or the lesson.
  static bool Offered(const GameController& gc);
  // Asks, when offered; false when nothing was asked.
  static bool Ask(const GameController& gc);
  // The run was given a hint: marked on the board and, for a resumed board, in the preferences.
  static void Mark(GameController& gc);
};

}  // namespace sh
