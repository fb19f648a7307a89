// A player's think time must not change a run: the window taps whenever the player does, the
// simulator taps at the first frame of the hero's turn, and both must play the same game.
#include <gtest/gtest.h>

#include "sim/SimSession.h"

namespace sh {
namespace {

// The same choice in both games while their boards agree: the n-th offered cell of the first
// action that offers any.
bool PickStep(SimSession& s, int turn, SimAction& action, std::pair<int, int>& cell) {
  for (size_t a = 0; a < SimSession::kActionNames.size(); ++a) {
    const auto candidate = static_cast<SimAction>((a + static_cast<size_t>(turn)) % 5);
    auto cells = s.Legal(candidate);
    if (cells.empty()) continue;
    action = candidate;
    cell = cells[static_cast<size_t>(turn * 7) % cells.size()];
    return true;
  }
  return false;
}

TEST(ThinkTime, WaitingBeforeEachTapPlaysTheSameRun) {
  struct Case {
    const char* mode;
    uint64_t seed;
    int depth;
  };
  const Case cases[] = {
      {"normal", 3, 0}, {"normal", 11, 0}, {"normal", 21, 4}, {"expert", 5, 0}, {"odysee", 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " seed " + std::to_string(c.seed));
    NewBoardOptions options;
    options.mode = c.mode;
    options.engineSeed = c.seed;
    options.depth = c.depth;
    // One game at a time: the engine and the board are process-wide.
    struct Turn {
      std::string before;
      SimAction action{};
      std::pair<int, int> cell;
    };
    std::vector<Turn> turns;
    std::string quickEnd;
    std::string error;
    {
      SimSession quick;
      ASSERT_TRUE(quick.New(options, error)) << error;
      for (int turn = 0; turn < 25 && !quick.RunOver(); ++turn) {
        Turn t{quick.Json()};
        if (!PickStep(quick, turn, t.action, t.cell)) break;
        ASSERT_TRUE(quick.Act(t.action, t.cell.first, t.cell.second, false, error)) << error;
        turns.push_back(t);
      }
      quickEnd = quick.Json();
    }
    ASSERT_GE(turns.size(), 2u);
    SimSession slow;
    ASSERT_TRUE(slow.New(options, error)) << error;
    for (size_t i = 0; i < turns.size(); ++i) {
      ASSERT_EQ(slow.Json(), turns[i].before) << "turn " << i;
      // Think for a while: from a frame to a few seconds.
      slow.game().engine().RunFrames(1 + static_cast<int>(i * 37) % 240);
      ASSERT_TRUE(
          slow.Act(turns[i].action, turns[i].cell.first, turns[i].cell.second, false, error))
          << error;
    }
    EXPECT_EQ(slow.Json(), quickEnd);
  }
}

}  // namespace
}  // namespace sh
