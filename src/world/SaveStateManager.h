#pragma once
// Saves the board of a run in progress into the persistent record, one board
// per mode, at the start of every hero turn.

#include <string>

#include "world/PersistentData.h"

namespace sh {

class GameController;

class SaveStateManager {
 public:
  static SaveStateManager& Instance();

  // The last record built and its text ("empty" until the first save).
  GameState gameState;
  std::string saveJson = "empty";

  // Stores the live board as the saved board of the current mode (never in "daily" or
  // "tutorial").
  void SaveGameState();
  // The persistent record is loaded, so a saved board goes somewhere it is read again.
  static bool RecordOpen();
  // Every hero turn's board is kept in this thread's record though none is open, as the window
  // keeps it: a replay that resumes a run goes on from the board the run's own turns left.
  bool keepsEveryTurn = false;
  // "empty": the mode's saved board, or an empty record when there is none; otherwise the
  // text itself. False (with `error`) when the text is not a saved board.
  bool LoadGameState(const std::string& retryJson, GameState& out, std::string& error) const;
  // Clears the old preference slot of saved boards.
  void DeleteGameState();

  // The record of a board as it stands. Outside odyssee mode the board's odyssee record
  // becomes a zero one first, as the saved text carries zeros there.
  static GameState BuildGameState(GameController& gc);

 private:
  SaveStateManager() = default;
};

}  // namespace sh
