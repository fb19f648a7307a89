#pragma once
// One simulated game: a board from a new run or a saved one, driven only the
// way a player drives it (press an action button, tap a cell).

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "world/HeadlessGame.h"
#include "world/PersistentData.h"

namespace sh {

class GameController;

enum class SimAction { leap, bash, throwShield, dash, hook };

// Presses the action's button on `gc`'s bar; true when the action is then the chosen one.
bool ChooseAction(GameController& gc, SimAction action);
// The run on `gc` has ended as a run ends for a replay: the hero gone, the run won or given up,
// or an odyssee day over.
bool RunIsOver(const GameController* gc);

// A saved board read once: its own text, its record, and whether ReadSavedBoard checked it.
struct SavedBoard {
  std::string text;
  GameState state;
  bool checked = false;
};

class SimSession {
 public:
  static constexpr std::array<const char*, 5> kActionNames{"leap", "bash", "throw", "dash", "hook"};
  static bool ParseAction(std::string_view name, SimAction& out);

  bool New(const NewBoardOptions& options, std::string& error);
  // A saved board in `mode`, at the start of a hero turn: the game's saved-board text, bare or
  // as the simulator prints it ({"gameState": ..., "sim": ...}); an odyssee board is played on
  // `day` (its hearts and goal are the day's).
  bool Load(const std::string& stateJson, const std::string& mode, uint64_t engineSeed,
            std::string& error, int day = 1);
  // The same from a board already read: a caller that checked it first parses it once.
  bool Load(SavedBoard board, const std::string& mode, uint64_t engineSeed, std::string& error,
            int day = 1);
  // What Load refuses before it touches anything, with the reason; ReadSavedBoard also keeps
  // what it read for the Load that follows.
  static bool CheckSavedBoard(const std::string& stateJson, const std::string& mode,
                              std::string& error);
  static bool ReadSavedBoard(const std::string& stateJson, const std::string& mode, SavedBoard& out,
                             std::string& error);

  // The cells each action offers now (empty when the action cannot be chosen).
  std::vector<std::pair<int, int>> Legal(SimAction action);
  // Every action's cells as one JSON object: {"bash": [[x, y], ...], ...}.
  std::string LegalJson();
  // Presses the action's button and taps (x, y); runs until the next hero turn, the end of
  // the depth or of the run (`stopAtHero`: until the hero's action alone has resolved).
  bool Act(SimAction action, int x, int y, bool stopAtHero, std::string& error);

  // After a death that offers the retry: takes it, as the offer's button does, and runs to the
  // depth's first hero turn again.
  bool Retry(std::string& error);

  // Gives the daily run up as the pause menu's abandon does, at a hero turn.
  bool Abandon(std::string& error);

  bool RunOver() const;
  // After an odyssee day has ended, cleared or not: the day the window plays next (the next
  // day once the goal was reached, else the same one) as a new run on `engineSeed`, the way
  // the window's recorder starts each attempt at a day on a seed of its own.
  bool NextOdysseeDay(uint64_t engineSeed, std::string& error);
  std::string Ascii();
  std::string Json();
  // The line protocol's reply: one line, members sorted; `full` false leaves out "gameState".
  std::string ReplyJson(bool full);

  HeadlessGame& game() { return game_; }

 private:
  bool Choose(SimAction action);
  void Unchoose();

  HeadlessGame game_;
  int depthAtStart_ = 0;
};

}  // namespace sh
