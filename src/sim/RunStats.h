#pragma once
// What the run index says about the player: counted from its lines alone, never from replays.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sim/RunIndex.h"

namespace sh {

struct ModeStats {
  int32_t played = 0;
  int32_t won = 0;
  int32_t bestDepth = 0;
  int32_t bestCombinedScore = 0;

  bool operator==(const ModeStats&) const = default;
};

struct RunStats {
  std::map<std::string, ModeStats> modes;
  std::map<std::string, int32_t> deathsByCause;  // lost runs only: a win or an abandon is no death
  int32_t longestChain = 0;
  // Days in a row with a daily played, up to today; a streak whose last day is yesterday still
  // stands (today's daily may yet be played).
  int32_t dailyStreak = 0;
  int32_t bestDailyStreak = 0;
};

// Practice runs are listed but counted nowhere: they are not the player's record. `today` is
// "YYYY-MM-DD"; an unreadable one ends the current streak at the last daily played.
RunStats ComputeRunStats(const std::vector<RunEntry>& runs, std::string_view today);

}  // namespace sh
