/*
 * Plays the end of a board, from the hero's last turn to the next depth, a retry offer or the
 * result menu. Each test prepares the controller's fields, calls StartTurns, hands the turn over
 * with EndHeroTurn and then runs frames until the outcome shows. The mode string given to the
 * board decides which outcome is expected.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "support/ManualBoard.h"
#include "world/LevelController.h"
#include "world/ResultMenuController.h"

namespace sh {
namespace {

using test::ManualBoard;
using UT = Unit::UnitType;

// A board whose enemies are all gone: the next enemy turn opens the exit.
struct ClearedBoard {
  // The exit is set by hand to the cell (7, 8), so a test knows which tile to watch. Depth and
  // maxDepth must be in place before the turns start.
  explicit ClearedBoard(const std::string& mode, int depth, int maxDepth) : board({}, mode) {
    GameController& gc = board.gc();
    gc.depth = depth;
    gc.maxDepth = maxDepth;
    board.PlaceHero(2, 2);
    board.scene().level->exit = board.At(7, 8);
  }
  ManualBoard board;
};

// Null until the panel exists under the game anchor, so a test can both poll it and assert that no
// menu came up.
ResultMenuController* ResultMenu(ManualBoard& board) {
  Node* panel = board.gc().gameAnchor->Find("ResultMenu");
  return panel ? panel->GetComponent<ResultMenuController>() : nullptr;
}

TEST(ExitFlow, ClearedBoardLeadsToTheNextDepth) {
  ClearedBoard cleared("normal", 3, 10);
  ManualBoard& board = cleared.board;
  ASSERT_TRUE(board.StartTurns());
  board.EndHeroTurn();
  Tile* exitTile = board.At(7, 8);
  auto opened = [&] { return exitTile->sprite->spriteName == "tileExitOpen"; };
  // Waiting for the open sprite first proves that the exit was used, and not that the depth
  // changed by some other way.
  ASSERT_TRUE(board.engine().RunUntil(opened, 600));
  ASSERT_TRUE(board.RunToHeroTurn(2000)) << "the next board starts with the hero's turn";
  GameController& gc = board.gc();
  EXPECT_EQ(gc.depth, 4);
  EXPECT_FALSE(gc.gameEnd);
  EXPECT_EQ(gc.units.size(), 8u) << "depth 4 brings seven enemies and the hero";
}

// The run ends at depth 16 of 16, yet the menu must report 10. The best chain is passed through
// unchanged.
TEST(ExitFlow, WinningTheLastExpertDepthShowsDepthTen) {
  ClearedBoard cleared("expert", 16, 16);
  ManualBoard& board = cleared.board;
  board.gc().maxChainedKill = 4;
  ASSERT_TRUE(board.StartTurns());
  board.EndHeroTurn();
  auto shown = [&] { return ResultMenu(board) != nullptr; };
  ASSERT_TRUE(board.engine().RunUntil(shown, 1200));
  ResultMenuController* menu = ResultMenu(board);
  EXPECT_TRUE(menu->won);
  EXPECT_EQ(menu->depth, 10);
  EXPECT_EQ(menu->maxKillChain, 4);
}

// Normal mode offers a retry only while hasRetried is false, daily mode goes straight to the
// result, and expert offers one too.
TEST(ExitFlow, LossesByMode) {
  struct Case {
    const char* mode;
    bool hasRetried;
    bool retryOffered;
    bool resultShown;
  };
  const Case cases[] = {{"normal", false, true, false},
                        {"normal", true, false, true},
                        {"daily", false, false, true},
                        {"expert", false, true, false}};
  for (const Case& c : cases) {
    ManualBoard board({}, c.mode);
    Unit* hero = board.PlaceHero(2, 2);
    // A living enemy keeps the board uncleared, so the exit cannot turn the loss into a win.
    board.PlaceEnemy(UT::enemyWaller, 8, 8);
    GameController& gc = board.gc();
    gc.hasRetried = c.hasRetried;
    ASSERT_TRUE(board.StartTurns());
    LogCapture log;
    hero->isDead = true;
    board.EndHeroTurn();
    // A fixed run instead of a wait for a menu, because the test must also show that the other
    // menu stays away.
    board.engine().RunFrames(200);
    EXPECT_EQ(gc.gameAnchor->Find("RetryMenu") != nullptr, c.retryOffered) << c.mode;
    EXPECT_EQ(ResultMenu(board) != nullptr, c.resultShown) << c.mode;
    EXPECT_EQ(log.Count("Run ended"), 1u) << "one end per run";
  }
}

// The goal is a chain of 3. With a best chain of 1 the saved level and the current day both stay
// at 5, and with 3 both become 6. The best chain returns to 0 either way.
TEST(ExitFlow, OdysseeDayAdvancesOnlyWhenTheGoalIsMet) {
  for (int chain : {1, 3}) {
    ClearedBoard cleared("odysee", 1, 10);
    ManualBoard& board = cleared.board;
    // The saved level and the day in odyseeData start equal, as the test expects them to move
    // together.
    board.engine().prefs.SetInt("odyseeLevel", 5);
    GameController& gc = board.gc();
    gc.odyseeData = OdyseeData{5, 2, 3};
    gc.maxChainedKill = chain;
    ASSERT_TRUE(board.StartTurns());
    board.EndHeroTurn();
    ASSERT_TRUE(board.RunToHeroTurn(2000));
    EXPECT_EQ(board.engine().prefs.GetInt("odyseeLevel"), chain >= 3 ? 6 : 5) << chain;
    EXPECT_EQ(gc.odyseeData->day, chain >= 3 ? 6 : 5);
    EXPECT_EQ(gc.maxChainedKill, 0) << "a new day starts a new chain";
  }
}

}  // namespace
}  // namespace sh
