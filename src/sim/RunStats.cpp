/*
 * One pass over the runs fills the totals and gathers the days of the dailies; the streaks are
 * counted afterwards from those days, sorted and unique, so the order of the runs does not matter.
 */
#include "sim/RunStats.h"

#include <algorithm>
#include <chrono>

namespace sh {

RunStats ComputeRunStats(const std::vector<RunEntry>& runs, std::string_view today) {
  RunStats stats;
  std::vector<std::chrono::sys_days> dailyDays;
  for (const RunEntry& run : runs) {
    if (run.practice) continue;
    ModeStats& mode = stats.modes[run.mode];
    ++mode.played;
    if (run.result == "win") ++mode.won;
    mode.bestDepth = std::max(mode.bestDepth, run.depth);
    mode.bestCombinedScore = std::max(mode.bestCombinedScore, run.combinedScore);
    if (run.result == "loss") ++stats.deathsByCause[run.cause];
    stats.longestChain = std::max(stats.longestChain, run.chain);
    if (run.mode == "daily")
      if (std::optional<std::chrono::sys_days> day = ParseRunDate(run.date))
        dailyDays.push_back(*day);
  }
  if (dailyDays.empty()) return stats;

  std::sort(dailyDays.begin(), dailyDays.end());
  // Two runs on one day would break a streak: days 3, 4, 4, 5 would count 1, 2, 1, 2 instead of 1,
  // 2, 3.
  dailyDays.erase(std::unique(dailyDays.begin(), dailyDays.end()), dailyDays.end());
  int32_t streak = 0;
  for (size_t i = 0; i < dailyDays.size(); ++i) {
    streak = i > 0 && dailyDays[i] - dailyDays[i - 1] == std::chrono::days{1} ? streak + 1 : 1;
    stats.bestDailyStreak = std::max(stats.bestDailyStreak, streak);
  }
  // `streak` is now the run of days ending at the last daily played.
  const std::optional<std::chrono::sys_days> now = ParseRunDate(today);
  // With the last daily on the 9th, the streak stands on the 10th and is 0 from the 11th.
  const bool stands = !now || *now - dailyDays.back() <= std::chrono::days{1};
  stats.dailyStreak = stands ? streak : 0;
  return stats;
}

}  // namespace sh
