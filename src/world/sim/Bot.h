#pragma once
// A greedy bot hero: each turn it plays every legal action on a copy of the board and keeps the
// one whose outcome scores best.

#include <cstdint>
#include <string>

#include "world/sim/Replay.h"

namespace sh {

struct BotOptions {
  std::string mode = "normal";  // a mode whose boards can be saved: normal, expert, odysee
  int runs = 1;
  uint64_t seed = 1;
  int maxTurns = 300;  // per run: bounds a bot that only dodges
};

struct BotReport {
  int runs = 0;
  int wins = 0;
  int deepestDepth = 0;
  double meanDepth = 0;
  double meanChain = 0;
  long long turns = 0;
  double seconds = 0;
  Replay lastRun;
};

// Scores a board after an action: hearts first, then kills, the chain and the enemies left.
long long ScoreBoard(SimSession& session, int depthBefore);

bool RunBot(const BotOptions& options, BotReport& report, std::string& error);
std::string BotReportText(const BotReport& report);

}  // namespace sh
