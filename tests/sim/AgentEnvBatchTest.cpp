#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "sim/AgentEnvArrays.h"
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
  AgentEnvArrays arrays(kBoards);
  batch.Bind(arrays.Buffers());
  std::vector<uint8_t>& board = arrays.board;
  std::vector<uint8_t>& mask = arrays.mask;
  std::vector<uint8_t>& flags = arrays.flags;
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
      EXPECT_EQ(out.reward, arrays.reward[static_cast<size_t>(i)]);
      EXPECT_EQ(out.terminated || out.truncated,
                flags[static_cast<size_t>(i)] || flags[static_cast<size_t>(kBoards + i)]);
      env.Observe(own.data(), ownStats.data(), ownMask);
      const bool ended = out.terminated || out.truncated;
      const uint8_t* seen = (ended ? arrays.finalBoard.data() : board.data()) + own.size() * i;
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
  AgentEnvArrays arrays(kBoards);
  batch.Bind(arrays.Buffers());
  std::vector<uint8_t>& board = arrays.board;
  std::vector<uint8_t>& mask = arrays.mask;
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

// Boards sent on their own come back in any order, each having played exactly as it would
// alone (restarts included); a send naming a board in flight, a board twice or an illegal
// action is refused whole; the whole-batch step waits for no board and is refused meanwhile.
TEST(AgentEnvBatch, BoardsSentOnTheirOwnPlayAsEachAloneWould) {
  constexpr int kBoards = 7;
  constexpr int kRounds = 10;
  AgentEnvOptions options;
  options.maxTurns = 4;
  AgentEnvBatch batch(kBoards, options, 3);
  AgentEnvArrays arrays(kBoards);
  batch.Bind(arrays.Buffers());
  std::vector<uint8_t>& board = arrays.board;
  std::vector<uint8_t>& mask = arrays.mask;
  std::vector<double>& reward = arrays.reward;
  std::vector<uint8_t>& flags = arrays.flags;
  std::vector<uint8_t>& finalBoard = arrays.finalBoard;
  std::string error;
  ASSERT_TRUE(batch.Reset(70, error)) << error;
  std::vector<std::unique_ptr<AgentEnv>> alone;
  std::vector<uint64_t> seeds;
  for (int i = 0; i < kBoards; ++i) {
    alone.push_back(std::make_unique<AgentEnv>(options));
    seeds.push_back(70 + static_cast<uint64_t>(i));
    ASSERT_TRUE(alone.back()->Reset(seeds.back(), error)) << error;
  }

  std::vector<int32_t> ids(kBoards);
  for (int i = 0; i < kBoards; ++i) ids[static_cast<size_t>(i)] = i;
  std::vector<int32_t> actions = FirstLegal(mask, kBoards);
  ASSERT_TRUE(batch.Send(ids.data(), actions.data(), 4, error)) << error;
  EXPECT_EQ(batch.InFlight(), 4);
  // Refused whole: board 2 is still out, board 5 named twice, an illegal action.
  const int32_t again[] = {5, 2};
  const int32_t againActions[] = {actions[5], actions[2]};
  EXPECT_FALSE(batch.Send(again, againActions, 2, error));
  EXPECT_NE(error.find("board 2 is still in flight"), std::string::npos) << error;
  const int32_t twice[] = {5, 5};
  const int32_t twiceActions[] = {actions[5], actions[5]};
  EXPECT_FALSE(batch.Send(twice, twiceActions, 2, error));
  EXPECT_NE(error.find("named twice"), std::string::npos) << error;
  const int32_t six[] = {6};
  const auto row6 = mask.begin() + 6 * AgentEnv::kActions;
  const int32_t illegal[] = {
      static_cast<int32_t>(std::find(row6, row6 + AgentEnv::kActions, 0) - row6)};
  EXPECT_FALSE(batch.Send(six, illegal, 1, error));
  EXPECT_FALSE(batch.Step(actions.data(), error));
  EXPECT_NE(error.find("recv them first"), std::string::npos) << error;
  EXPECT_EQ(batch.InFlight(), 4);
  ASSERT_TRUE(batch.Send(ids.data() + 4, actions.data() + 4, 3, error)) << error;

  std::vector<int> played(kBoards, 0);
  std::vector<uint8_t> own(Observation::kChannels * Observation::kCells);
  std::vector<int32_t> ownStats(Observation::kStatCount);
  bool ownMask[AgentEnv::kActions];
  std::vector<int32_t> back(kBoards);
  for (int round = 0; round < kRounds; ++round) {
    const int got = batch.Recv(3, back.data(), error);
    ASSERT_EQ(got, 3) << error;
    std::vector<int32_t> next;
    for (int k = 0; k < got; ++k) {
      const int i = back[static_cast<size_t>(k)];
      AgentEnv& env = *alone[static_cast<size_t>(i)];
      StepOutcome out;
      ASSERT_TRUE(env.Step(actions[static_cast<size_t>(i)], out, error)) << error;
      ++played[static_cast<size_t>(i)];
      EXPECT_EQ(out.reward, reward[static_cast<size_t>(i)]);
      const bool ended = out.terminated || out.truncated;
      EXPECT_EQ(ended, flags[static_cast<size_t>(i)] || flags[static_cast<size_t>(kBoards + i)]);
      env.Observe(own.data(), ownStats.data(), ownMask);
      const uint8_t* seen = (ended ? finalBoard.data() : board.data()) + own.size() * i;
      EXPECT_TRUE(std::equal(own.begin(), own.end(), seen)) << "board " << i << " round " << round;
      if (ended) {
        seeds[static_cast<size_t>(i)] += kBoards;
        ASSERT_TRUE(env.Reset(seeds[static_cast<size_t>(i)], error)) << error;
      }
      // Its next action, from the row the batch wrote for it.
      const auto row = mask.begin() + static_cast<std::ptrdiff_t>(i) * AgentEnv::kActions;
      actions[static_cast<size_t>(i)] =
          static_cast<int32_t>(std::find(row, row + AgentEnv::kActions, 1) - row);
      next.push_back(i);
    }
    std::vector<int32_t> nextActions;
    for (int32_t i : next) nextActions.push_back(actions[static_cast<size_t>(i)]);
    ASSERT_TRUE(batch.Send(next.data(), nextActions.data(), static_cast<int>(next.size()), error))
        << error;
  }
  // The rest come back too, and the batch steps whole again.
  ASSERT_EQ(batch.Recv(kBoards, back.data(), error), kBoards) << error;
  EXPECT_EQ(batch.InFlight(), 0);
  EXPECT_LT(batch.Recv(1, back.data(), error), 1);
  int total = 0;
  for (int p : played) total += p;
  EXPECT_EQ(total, 3 * kRounds);
  ASSERT_TRUE(batch.Step(FirstLegal(mask, kBoards).data(), error)) << error;
  // A batch that goes with boards still out takes them back first (its arrays outlive it).
  AgentEnvBatch leaving(kBoards, options, 3);
  leaving.Bind(arrays.Buffers());
  ASSERT_TRUE(leaving.Reset(70, error)) << error;
  actions = FirstLegal(mask, kBoards);
  ASSERT_TRUE(leaving.Send(ids.data(), actions.data(), kBoards, error)) << error;
}

// A run on engine seed 21668 that leaves the hero in the top right corner, without the shield,
// between a wall and lava: the hero's turn comes, and no button offers a cell.
constexpr uint64_t kBoxedInSeed = 21668;
constexpr int32_t kBoxedIn[] = {299, 489, 489, 17, 416, 18, 319, 499};

// Such a board ends truncated with the reason, alone and in a batch, where it starts its next
// run at once: no board is ever handed back at a turn with nothing to play.
TEST(AgentEnv, AHeroWithNoActionEndsTheRunTruncated) {
  std::string error;
  AgentEnv env{AgentEnvOptions{}};
  ASSERT_TRUE(env.Reset(kBoxedInSeed, error)) << error;
  StepOutcome out;
  for (const int32_t action : kBoxedIn) {
    ASSERT_FALSE(env.Over());
    ASSERT_TRUE(env.Step(action, out, error)) << error;
  }
  EXPECT_TRUE(out.truncated);
  EXPECT_FALSE(out.terminated);
  EXPECT_TRUE(env.Over());
  EXPECT_EQ(env.Fault(), "the hero has no action to take");
  EXPECT_FALSE(env.Step(kBoxedIn[0], out, error));

  constexpr int kBoards = 2;
  AgentEnvBatch batch(kBoards, AgentEnvOptions{}, kBoards);
  AgentEnvArrays arrays(kBoards);
  batch.Bind(arrays.Buffers());
  std::vector<uint8_t>& mask = arrays.mask;
  std::vector<uint8_t>& flags = arrays.flags;
  ASSERT_TRUE(batch.Reset(kBoxedInSeed, error)) << error;
  const int32_t first = 0;
  int32_t back = -1;
  for (const int32_t action : kBoxedIn) {
    ASSERT_TRUE(batch.Send(&first, &action, 1, error)) << error;
    ASSERT_EQ(batch.Recv(1, &back, error), 1) << error;
    ASSERT_EQ(back, 0);
  }
  EXPECT_TRUE(flags[kBoards]);
  EXPECT_FALSE(flags[0]);
  EXPECT_EQ(batch.Fault(0), "the hero has no action to take");
  EXPECT_GT(std::count(mask.begin(), mask.begin() + AgentEnv::kActions, 1), 0);
  // The next run already plays: its first action goes.
  const int32_t next = FirstLegal(mask, kBoards)[0];
  ASSERT_TRUE(batch.Send(&first, &next, 1, error)) << error;
  ASSERT_EQ(batch.Recv(1, &back, error), 1) << error;
}

// Runs whose last action flies at something a bomb blows off the board on the way: the hook
// at the lying bomb itself, the shield thrown onto the square the bomb blows. The action
// resolves (nothing pulls or throws a unit that is gone) and the turn goes on.
TEST(AgentEnv, AnActionAtAUnitBlownOffTheBoardMidwayResolves) {
  struct Case {
    uint64_t seed;
    std::vector<int32_t> actions;
  };
  const Case cases[] = {
      {27019, {211, 311, 440, 434, 340, 430, 337, 321, 393, 496, 383, 95, 83, 482, 480}},
      {71295, {150, 451, 21, 415, 24, 43, 240, 448, 433, 218}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    std::string error;
    AgentEnv env{AgentEnvOptions{}};
    ASSERT_TRUE(env.Reset(c.seed, error)) << error;
    StepOutcome out;
    for (const int32_t action : c.actions) {
      ASSERT_FALSE(env.Over());
      ASSERT_TRUE(env.Step(action, out, error)) << error;
    }
    EXPECT_TRUE(env.Fault().empty()) << env.Fault();
    EXPECT_FALSE(out.terminated || out.truncated);
    EXPECT_GT(std::count(env.Mask().begin(), env.Mask().end(), true), 0);
  }
}

// The mask is what the buttons offer: at every turn of random runs in each mode, with and
// without the shield in hand, the cells SimSession::Legal finds by pressing each button.
TEST(AgentEnv, TheMaskIsWhatEachButtonOffers) {
  struct Case {
    const char* mode;
    const char* date;
    uint64_t seed;
  };
  const Case cases[] = {{"normal", "", 5},
                        {"normal", "", 11},
                        {"expert", "", 2},
                        {"daily", "2024-03-07", 1},
                        {"odysee", "", 4}};
  std::mt19937 rng(9);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " seed " + std::to_string(c.seed));
    AgentEnvOptions options;
    options.mode = c.mode;
    options.date = c.date;
    AgentEnv env(options);
    std::string error;
    ASSERT_TRUE(env.Reset(c.seed, error)) << error;
    int withoutShield = 0;
    for (int turn = 0; turn < 60 && !env.Over(); ++turn) {
      std::array<bool, AgentEnv::kActions> expected{};
      {
        GameInUse use(env.session().game());
        for (int kind = 0; kind < AgentEnv::kKinds; ++kind)
          for (auto [x, y] : env.session().Legal(static_cast<SimAction>(kind)))
            expected[static_cast<size_t>(kind * Observation::kCells + y * Observation::kWidth +
                                         x)] = true;
        withoutShield += env.session().game().gc().player->hasShield ? 0 : 1;
      }
      ASSERT_EQ(env.Mask(), expected) << "turn " << turn;
      std::vector<int> legal;
      for (int a = 0; a < AgentEnv::kActions; ++a)
        if (env.Mask()[static_cast<size_t>(a)]) legal.push_back(a);
      ASSERT_FALSE(legal.empty());
      StepOutcome out;
      ASSERT_TRUE(env.Step(legal[rng() % legal.size()], out, error)) << error;
      if (out.terminated || out.truncated) {
        ASSERT_TRUE(env.Reset(c.seed + 100, error)) << error;
      }
    }
    if (std::string(c.mode) == "normal") {
      EXPECT_GT(withoutShield, 0) << "the run should throw the shield away at some turn";
    }
  }
}

}  // namespace
}  // namespace sh
