#include "server/DailyReplay.h"

#include <gtest/gtest.h>

#include "sim/Replay.h"
#include "sim/SimSession.h"

namespace sh::test {

DailyRun PlayDailyRun(const std::string& date) {
  Replay replay;
  replay.options.mode = "daily";
  replay.options.date = date;
  replay.options.engineSeed = 7;
  SimSession session;
  std::string error;
  DailyRun run;
  if (!session.New(replay.options, error)) {
    ADD_FAILURE() << error;
    return run;
  }
  for (int turn = 0; turn < 2000 && !session.RunOver(); ++turn) {
    bool acted = false;
    for (size_t a = 0; a < SimSession::kActionNames.size() && !acted; ++a) {
      const auto action = static_cast<SimAction>(a);
      const auto cells = session.Legal(action);
      if (cells.empty()) continue;
      const auto [x, y] = cells[static_cast<size_t>(turn) % cells.size()];
      if (!session.Act(action, x, y, false, error)) {
        ADD_FAILURE() << error;
        return run;
      }
      replay.actions.push_back({action, x, y, false});
      acted = true;
    }
    if (!acted) break;
  }
  const ReplayOutcome outcome = Outcome(session);
  EXPECT_TRUE(outcome.over) << "the daily run did not end";
  run.replay = ReplayToJson(replay);
  run.result = outcome.win ? 2 : 1;
  run.depth = outcome.shownDepth;
  run.chain = outcome.chain;
  return run;
}

}  // namespace sh::test
