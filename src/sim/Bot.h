#pragma once
// A greedy bot hero: each turn it plays every legal action on a copy of the board (the enemies'
// turn included) and keeps the one whose outcome scores best; with two plies the few best are
// also played on for one more turn.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "sim/Replay.h"

namespace sh {

struct BotOptions {
  std::string mode = "normal";  // normal, expert, daily or odysee
  std::string date;             // daily: YYYY-MM-DD
  int day = 1;                  // odysee: the day each run starts on
  int runs = 1;
  uint64_t seed = 1;
  int maxTurns = 300;  // per run: bounds a bot that only dodges (an odyssee goes on for as long)
  int maxDays = 0;     // odysee: attempts at a day per run at most (0: as many as the turns allow)
  int plies = 1;       // 2: the few best actions are also played on for one more turn
};

struct BotReport {
  int runs = 0;
  int wins = 0;  // in the odyssee: days cleared with their goal, over all runs
  int deepestDepth = 0;
  double meanDepth = 0;
  double meanChain = 0;
  int furthestDay = 0;  // odyssee only: the day a run reached
  double meanDay = 0;
  long long turns = 0;
  long long lookAheads = 0;  // actions played on the copy
  double seconds = 0;
  Replay lastRun;  // in the odyssee, the last attempt at a day: each is a run of its own
};

// Scores a board at the hero's turn after an action: a fall below all, then hearts, a cleared
// depth, the enemies left, and then how close the next kill is (an enemy one push or pull from
// lava or spikes, or the walk to where it is), the shield, the chain and the distance to the
// enemies.
long long ScoreBoard(SimSession& session, int depthBefore);

class BoardCopy;

// The bot's choice on a live board, turn after turn: it keeps its look-ahead board and the
// cells the hero has stood on at this depth (coming back again and again scores less).
class BotPlayer {
 public:
  BotPlayer();
  ~BotPlayer();
  BotPlayer(const BotPlayer&) = delete;
  BotPlayer& operator=(const BotPlayer&) = delete;

  // Forgets the cells of the run before.
  void NewRun();
  // The action the bot plays at this hero turn; false when none is offered. `mode` and
  // `engineSeed` are the run's; `lookAheads` counts the actions played on the copy. A second
  // question at the same turn passes `newTurn` false, so the cell is not counted twice.
  bool Choose(SimSession& session, const std::string& mode, uint64_t engineSeed, int plies,
              ReplayStep& step, long long& lookAheads, bool newTurn = true);

 private:
  std::unique_ptr<BoardCopy> copy_;
  std::map<std::pair<int, int>, int> visits_;
  int depth_ = -1;
};

bool RunBot(const BotOptions& options, BotReport& report, std::string& error);
std::string BotReportText(const BotReport& report);

}  // namespace sh
