/*
 * Produces a daily run as replay text with its outcome, by playing the simulator with random legal
 * actions. PlayDailyRun calls PlayOnce once per seed and keeps the best run. The engine is seeded
 * from the date alone, so these seeds change only which actions are picked.
 */
#include "server/DailyReplay.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

#include "board/DailySeed.h"
#include "sim/Replay.h"
#include "sim/SimSession.h"

namespace sh::test {

namespace {

DailyRun PlayOnce(const std::string& date, uint32_t seed) {
  Replay replay;
  replay.options.mode = "daily";
  replay.options.date = date;
  replay.options.engineSeed = *DailyEngineSeedFromText(date);  // the day's, as the game seeds it
  SimSession session;
  std::string error;
  DailyRun run;
  if (!session.New(replay.options, error)) {
    ADD_FAILURE() << error;
    return run;
  }
  std::mt19937 random(seed);
  // A run cut off at 2000 turns, or left without a legal action before its end, fails the check on
  // outcome.over below.
  for (int turn = 0; turn < 2000 && !session.RunOver(); ++turn) {
    std::vector<std::tuple<SimAction, int, int>> choices;
    for (size_t a = 0; a < SimSession::kActionNames.size(); ++a)
      for (const auto& [x, y] : session.Legal(static_cast<SimAction>(a)))
        choices.emplace_back(static_cast<SimAction>(a), x, y);
    if (choices.empty()) break;
    const size_t pick = random() % choices.size();
    const auto [action, x, y] = choices[pick];
    if (!session.Act(action, x, y, false, error)) {
      ADD_FAILURE() << error;
      return run;
    }
    replay.actions.push_back({action, x, y, false});
  }
  const ReplayOutcome outcome = Outcome(session);
  EXPECT_TRUE(outcome.over) << "the daily run did not end";
  run.replay = ReplayToJson(replay);
  run.result = outcome.win ? 2 : 1;
  run.depth = outcome.shownDepth;
  run.chain = outcome.chain;
  run.deathtype = outcome.deathType;
  return run;
}

}  // namespace

DailyRun PlayDailyRun(const std::string& date, int tries) {
  DailyRun best = PlayOnce(date, 1);
  for (int seed = 2; seed <= tries; ++seed) {
    DailyRun run = PlayOnce(date, static_cast<uint32_t>(seed));
    // Pairs compare depth first, so (5, 2) beats (4, 9). An equal run does not replace the best,
    // so the lowest seed is kept.
    if (std::pair(run.depth, run.chain) > std::pair(best.depth, best.chain)) best = std::move(run);
  }
  return best;
}

}  // namespace sh::test
