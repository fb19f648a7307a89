#pragma once
// One board for a learning agent: reset and step with an action number, observations written
// into the caller's buffers, the legal actions as a mask, and the run kept as a replay. Every
// action goes through SimSession::Act, as a player's tap does; nothing passes through JSON.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "sim/Bot.h"
#include "sim/Observation.h"
#include "sim/Replay.h"
#include "sim/SimSession.h"

namespace sh {

struct AgentEnvOptions {
  std::string mode = "normal";   // normal, expert, daily or odysee
  std::string date;              // daily: YYYY-MM-DD
  int day = 1;                   // odysee: the first day
  std::string reward = "depth";  // "depth" or "score"
  int maxTurns = 1000;           // steps until a run is cut short (truncated)
};

struct StepOutcome {
  double reward = 0;
  // The run is over: the hero fell or the last depth is cleared. Never in the odyssee, which
  // goes on to the next day (or the same one again) as the window does.
  bool terminated = false;
  bool truncated = false;  // max turns reached first, or the board broke down (Fault())
};

class AgentEnv {
 public:
  // Action number = kind * 100 + y * 10 + x, kinds in SimSession::kActionNames order.
  static constexpr int kKinds = static_cast<int>(SimSession::kActionNames.size());
  static constexpr int kActions = kKinds * Observation::kCells;

  static bool CheckOptions(const AgentEnvOptions& options, std::string& error);
  explicit AgentEnv(AgentEnvOptions options);
  ~AgentEnv();
  AgentEnv(const AgentEnv&) = delete;
  AgentEnv& operator=(const AgentEnv&) = delete;

  // A new run on the engine seed `seed`.
  bool Reset(uint64_t seed, std::string& error);
  // Plays the action. An action the board does not offer now (or any action once the run is
  // over) is refused with `error` and changes nothing. A legal action the game fails to
  // resolve, or a hero's turn that offers no action, ends the run as truncated, with the
  // reason in Fault(); the replay keeps it.
  bool Step(int action, StepOutcome& outcome, std::string& error);

  // board: Observation::kChannels x 10 x 10 bytes; stats: Observation::kStatCount values;
  // mask: kActions flags.
  void Observe(uint8_t* board, int32_t* stats, bool* mask) const;
  const std::array<bool, kActions>& Mask() const { return mask_; }
  bool Over() const { return over_; }
  // Why the run broke down; empty while it plays.
  const std::string& Fault() const { return fault_; }
  int Turns() const { return turns_; }
  // The combined score the run would post now (2 for a win, else 1; the depth; the chain).
  int32_t Score() const;

  // The action the game's bot would play now; false when the run is over.
  bool BotAction(int plies, int& action, std::string& error);
  // The run so far as a replay file's text; in the odyssee, the current attempt at a day.
  std::string ReplayText() const { return ReplayToJson(replay_); }

  const AgentEnvOptions& options() const { return options_; }
  SimSession& session() { return *session_; }

 private:
  void Refresh();
  // The run won: the last depth cleared, or the odyssee day cleared with its goal.
  bool Won() const;
  // The odyssee's next attempt, once a day has ended; false (a fault) if it never came.
  bool NextDay();

  AgentEnvOptions options_;
  std::unique_ptr<SimSession> session_;
  std::unique_ptr<BotPlayer> bot_;  // made on first use, after the session it looks at
  Replay replay_;
  std::string fault_;
  std::array<bool, kActions> mask_{};
  bool started_ = false;
  bool over_ = true;
  int turns_ = 0;
  int botTurn_ = -1;  // the turn the bot last counted its visit on
};

}  // namespace sh
