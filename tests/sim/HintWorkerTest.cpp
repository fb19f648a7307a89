// A hint is the bot's own two-turn choice, thought up on a thread of its own while the board in
// play goes on drawing frames; the board it is asked about is left as it was.
#include <gtest/gtest.h>

#include <chrono>

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "sim/BoardCopy.h"
#include "sim/Bot.h"
#include "sim/HintWorker.h"
#include "world/PersistentDataJson.h"
#include "world/SaveStateManager.h"

namespace sh {
namespace {

std::optional<ReplayStep> WaitForAnswer(HintWorker& hints, Engine& engine) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (hints.Thinking() && std::chrono::steady_clock::now() < deadline) engine.RunFrames(1);
  EXPECT_FALSE(hints.Thinking()) << "no answer within the deadline";
  return hints.Take();
}

TEST(HintWorker, AnswersWithTheBotsTwoTurnChoiceAndLeavesTheBoardAlone) {
  for (uint64_t seed : {3u, 5u, 11u}) {
    SCOPED_TRACE(seed);
    SimSession board;
    std::string error;
    ASSERT_TRUE(board.New({.mode = "normal", .engineSeed = seed, .depth = 4}, error)) << error;
    GameInUse use(board.game());
    const std::string before = ToJson(SaveStateManager::BuildGameState(board.game().gc()));

    BotPlayer bot;
    ReplayStep expected;
    long long lookAheads = 0;
    ASSERT_TRUE(bot.Choose(board, "normal", seed, 2, expected, lookAheads));

    HintWorker hints;
    ASSERT_TRUE(hints.Start(board.game().gc(), board.game().engine()));
    EXPECT_FALSE(hints.Start(board.game().gc(), board.game().engine())) << "one hint at a time";
    std::optional<ReplayStep> answer = WaitForAnswer(hints, board.game().engine());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->action, expected.action);
    EXPECT_EQ(answer->x, expected.x);
    EXPECT_EQ(answer->y, expected.y);
    EXPECT_FALSE(hints.Take()) << "an answer is given once";
    EXPECT_EQ(ToJson(SaveStateManager::BuildGameState(board.game().gc())), before);
    // The answer is an action the board offers and can play.
    ASSERT_TRUE(board.Act(answer->action, answer->x, answer->y, false, error)) << error;
  }
}

TEST(HintWorker, RefusesABoardThatIsNotAtTheHerosTurn) {
  SimSession board;
  std::string error;
  ASSERT_TRUE(board.New({.mode = "normal", .engineSeed = 3}, error)) << error;
  GameInUse use(board.game());
  board.game().gc().isPlayerTurn = false;
  HintWorker hints;
  EXPECT_FALSE(hints.Start(board.game().gc(), board.game().engine()));
  EXPECT_FALSE(hints.Thinking());
  board.game().gc().isPlayerTurn = true;
}

}  // namespace
}  // namespace sh
