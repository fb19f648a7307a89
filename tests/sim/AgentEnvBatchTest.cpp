#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "sim/AgentEnvBatch.h"
#include "sim/BoardCopy.h"
#include "world/SpawnController.h"

namespace sh {
namespace {

// The first legal action of each board.
std::vector<int32_t> FirstLegal(const std::vector<uint8_t>& mask, int boards) {
  std::vector<int32_t> actions(static_cast<size_t>(boards), 0);
  for (int i = 0; i < boards; ++i) {
    const auto row = mask.begin() + static_cast<std::ptrdiff_t>(i) * AgentEnv::kActions;
    actions[static_cast<size_t>(i)] =
        static_cast<int32_t>(std::find(row, row + AgentEnv::kActions, 1) - row);
  }
  return actions;
}

// Boards on several threads play exactly as each would alone on this one, also across the
// restart of a board whose run ended.
TEST(AgentEnvBatch, BoardsOnThreadsPlayAsEachAloneWould) {
  constexpr int kBoards = 6;
  constexpr int kSteps = 12;
  AgentEnvOptions options;
  options.maxTurns = 5;
  AgentEnvBatch batch(kBoards, options, 3);
  ASSERT_EQ(batch.Threads(), 3);
  std::vector<uint8_t> board(kBoards * Observation::kChannels * Observation::kCells);
  std::vector<int32_t> stats(kBoards * Observation::kStatCount);
  std::vector<uint8_t> mask(kBoards * AgentEnv::kActions);
  std::vector<double> reward(kBoards);
  std::vector<uint8_t> terminated(kBoards), truncated(kBoards);
  std::vector<uint8_t> finalBoard(board.size());
  std::vector<int32_t> finalStats(stats.size());
  static_assert(sizeof(bool) == 1);
  batch.Bind({board.data(), stats.data(), reinterpret_cast<bool*>(mask.data()), reward.data(),
              reinterpret_cast<bool*>(terminated.data()), reinterpret_cast<bool*>(truncated.data()),
              finalBoard.data(), finalStats.data()});
  std::string error;
  ASSERT_TRUE(batch.Reset(40, error)) << error;

  std::vector<std::unique_ptr<AgentEnv>> alone;
  std::vector<uint64_t> seeds;
  for (int i = 0; i < kBoards; ++i) {
    alone.push_back(std::make_unique<AgentEnv>(options));
    seeds.push_back(40 + static_cast<uint64_t>(i));
    ASSERT_TRUE(alone.back()->Reset(seeds.back(), error)) << error;
  }
  std::vector<uint8_t> own(Observation::kChannels * Observation::kCells);
  std::vector<int32_t> ownStats(Observation::kStatCount);
  bool ownMask[AgentEnv::kActions];
  int restarts = 0;
  for (int step = 0; step < kSteps; ++step) {
    const std::vector<int32_t> actions = FirstLegal(mask, kBoards);
    ASSERT_TRUE(batch.Step(actions.data(), error)) << error;
    for (int i = 0; i < kBoards; ++i) {
      AgentEnv& env = *alone[static_cast<size_t>(i)];
      StepOutcome out;
      ASSERT_TRUE(env.Step(actions[static_cast<size_t>(i)], out, error)) << error;
      EXPECT_EQ(out.reward, reward[static_cast<size_t>(i)]);
      EXPECT_EQ(out.terminated || out.truncated,
                terminated[static_cast<size_t>(i)] || truncated[static_cast<size_t>(i)]);
      env.Observe(own.data(), ownStats.data(), ownMask);
      const bool ended = out.terminated || out.truncated;
      const uint8_t* seen = (ended ? finalBoard.data() : board.data()) + own.size() * i;
      EXPECT_TRUE(std::equal(own.begin(), own.end(), seen)) << "board " << i << " step " << step;
      if (ended) {
        // The batch gives the board's next run the seed Size() above its last.
        seeds[static_cast<size_t>(i)] += kBoards;
        ASSERT_TRUE(env.Reset(seeds[static_cast<size_t>(i)], error)) << error;
        ++restarts;
      }
    }
  }
  EXPECT_GT(restarts, 0) << "five turns a run: every board starts again within the steps";
}

TEST(AgentEnvBatch, AnIllegalActionRefusesTheWholeStep) {
  constexpr int kBoards = 3;
  AgentEnvBatch batch(kBoards, AgentEnvOptions{}, 2);
  std::vector<uint8_t> board(kBoards * Observation::kChannels * Observation::kCells);
  std::vector<int32_t> stats(kBoards * Observation::kStatCount);
  std::vector<uint8_t> mask(kBoards * AgentEnv::kActions);
  std::vector<double> reward(kBoards);
  std::vector<uint8_t> flags(2 * kBoards);
  std::vector<uint8_t> finalBoard(board.size());
  std::vector<int32_t> finalStats(stats.size());
  batch.Bind({board.data(), stats.data(), reinterpret_cast<bool*>(mask.data()), reward.data(),
              reinterpret_cast<bool*>(flags.data()),
              reinterpret_cast<bool*>(flags.data() + kBoards), finalBoard.data(),
              finalStats.data()});
  std::string error;
  ASSERT_TRUE(batch.Reset(1, error)) << error;
  const std::vector<uint8_t> before = board;
  std::vector<int32_t> actions = FirstLegal(mask, kBoards);
  const auto row = mask.begin() + AgentEnv::kActions;
  actions[1] = static_cast<int32_t>(std::find(row, row + AgentEnv::kActions, 0) - row);
  EXPECT_FALSE(batch.Step(actions.data(), error));
  EXPECT_NE(error.find("board 1"), std::string::npos) << error;
  EXPECT_EQ(board, before);
  actions = FirstLegal(mask, kBoards);
  EXPECT_TRUE(batch.Step(actions.data(), error)) << error;
}

// A legal action the game fails to resolve (here: a bomb without a fuse lies on the board, so
// the enemy turn never ends) ends the run truncated with the reason, and refuses more steps
// until the next reset, which plays as any other.
TEST(AgentEnv, ALegalActionTheGameCannotResolveEndsTheRunTruncated) {
  AgentEnv env(AgentEnvOptions{});
  std::string error;
  ASSERT_TRUE(env.Reset(3, error)) << error;
  {
    GameInUse use(env.session().game());
    GameController& gc = env.session().game().gc();
    Tile* free = nullptr;
    for (int y = GameController::gridHeight - 1; y >= 0 && !free; --y)
      for (int x = GameController::gridWidth - 1; x >= 0 && !free; --x) {
        Tile* t = gc.grid[x][y];
        if (t->type == Tile::Type::floor && !t->unit && !t->isExit) free = t;
      }
    ASSERT_NE(free, nullptr);
    Unit* dud = Engine::Instance().pool.Spawn("Unit", gc.unitAnchor)->GetComponent<Unit>();
    dud->unitType = Unit::UnitType::bomb;
    dud->ID = gc.GetID();
    dud->x = free->x;
    dud->y = free->y;
    dud->node()->localPosition = GameController::UnitPosition(free->x, free->y);
    dud->canBeStunned = false;
    dud->isObstacle = false;
    SpawnController::AddUnitComponents(dud, &gc);
    free->unit = dud;
    gc.units.push_back(dud);
  }
  const auto& mask = env.Mask();
  const int action = static_cast<int>(std::find(mask.begin(), mask.end(), true) - mask.begin());
  ASSERT_LT(action, AgentEnv::kActions);
  StepOutcome out;
  ASSERT_TRUE(env.Step(action, out, error)) << error;
  EXPECT_TRUE(out.truncated);
  EXPECT_FALSE(out.terminated);
  EXPECT_EQ(out.reward, 0);
  EXPECT_NE(env.Fault().find("never resolved"), std::string::npos) << env.Fault();
  EXPECT_TRUE(env.Over());
  EXPECT_EQ(std::count(mask.begin(), mask.end(), true), 0);
  EXPECT_FALSE(env.Step(action, out, error));
  EXPECT_NE(error.find("over"), std::string::npos) << error;
  EXPECT_NE(env.ReplayText().find("\"actions\""), std::string::npos);
  ASSERT_TRUE(env.Reset(3, error)) << error;
  EXPECT_TRUE(env.Fault().empty());
  EXPECT_GT(std::count(mask.begin(), mask.end(), true), 0);
}

}  // namespace
}  // namespace sh
