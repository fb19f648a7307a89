#pragma once
// A greedy bot hero: each turn it plays every legal action on a copy of the board (the enemies'
// turn included) and keeps the one whose outcome scores best; with two plies the few best are
// also played on for one more turn.

#include <cstdint>
#include <string>

#include "sim/Replay.h"

namespace sh {

struct BotOptions {
  std::string mode = "normal";  // a mode whose boards can be saved: normal, expert, odysee
  int runs = 1;
  uint64_t seed = 1;
  int maxTurns = 300;  // per run: bounds a bot that only dodges
  int plies = 1;       // 2: the few best actions are also played on for one more turn
};

struct BotReport {
  int runs = 0;
  int wins = 0;
  int deepestDepth = 0;
  double meanDepth = 0;
  double meanChain = 0;
  long long turns = 0;
  long long lookAheads = 0;  // actions played on the copy
  double seconds = 0;
  Replay lastRun;
};

// Scores a board at the hero's turn after an action: a fall below all, then hearts, a cleared
// depth, the enemies left, and then how close the next kill is (an enemy one push or pull from
// lava or spikes, or the walk to where it is), the shield, the chain and the distance to the
// enemies.
long long ScoreBoard(SimSession& session, int depthBefore);

bool RunBot(const BotOptions& options, BotReport& report, std::string& error);
std::string BotReportText(const BotReport& report);

}  // namespace sh
