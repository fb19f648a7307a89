#pragma once
// A replay: how a run started and the actions the hero took, enough to play it again exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/SimSession.h"
#include "world/HeadlessGame.h"

namespace sh {

struct ReplayStep {
  SimAction action = SimAction::leap;
  int x = 0;
  int y = 0;
  bool retry = false;    // the retry offer taken after a death; no action, no cell
  bool abandon = false;  // the daily given up from the pause menu; the run's last step
  // The game was closed and opened again: the run goes on from the board the game saved last,
  // restored as the game restores it, the engine random reseeded with `engineSeed`.
  bool resume = false;
  uint64_t engineSeed = 0;
};

struct Replay {
  static constexpr int kVersion = 1;
  // A saved board and thousands of actions fit many times over.
  static constexpr size_t kMaxBytes = 16u << 20;
  NewBoardOptions options;           // mode, engine seed, date, day, depth
  std::optional<std::string> start;  // the saved-board text when the run was loaded
  std::vector<ReplayStep> actions;
};

struct ReplayOutcome {
  bool over = false;
  bool win = false;
  int shownDepth = 0;
  int chain = 0;
  int32_t combinedScore = 0;
  bool abandoned = false;  // a daily given up: a loss that no hazard caused
  std::string deathType;   // what the results menu receives ("lava" ... "ranged")
};

// The engine seed of the run after one on `seed` where one run follows another on the same
// board (an odyssee's next attempt at a day): mixed, so that runs begun on neighbouring seeds
// share no attempt; below 2^63, as a replay stores it.
uint64_t NextRunSeed(uint64_t seed);

bool ParseReplay(const std::string& text, Replay& out, std::string& error);
std::string ReplayToJson(const Replay& replay);

// While it lives, boards played on this thread keep every hero turn's save in the thread's record
// as the window does: what a resume step goes on from. PlayReplay and StepsBeforeSaved hold one
// where they need it; a caller of PlayStep holds its own.
class KeepEveryTurn {
 public:
  KeepEveryTurn();
  ~KeepEveryTurn();
  KeepEveryTurn(const KeepEveryTurn&) = delete;
  KeepEveryTurn& operator=(const KeepEveryTurn&) = delete;

 private:
  bool before_;
};

// Opens the replay's board in `session` and plays every action through SimSession::Act.
bool PlayReplay(const Replay& replay, SimSession& session, std::string& error);
// The same a step at a time: the board the replay starts on, then its step `i`.
bool OpenReplay(const Replay& replay, SimSession& session, std::string& error);
bool PlayStep(const Replay& replay, size_t i, SimSession& session, std::string& error);
// How many of the replay's first steps leave `saved` as the board its mode saved last (the most
// such steps), or nullopt when none do: where a run resumed from `saved` goes on from the run.
std::optional<size_t> StepsBeforeSaved(const Replay& replay, const std::string& saved);
ReplayOutcome Outcome(SimSession& session);
// The same of any board a replay plays on (the replay viewer's).
ReplayOutcome Outcome(GameController& gc);
std::string OutcomeText(const ReplayOutcome& outcome);

}  // namespace sh
