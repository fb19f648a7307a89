/*
 * Sets up small boards and checks which cells the danger display tints. Each test places a hero
 * and enemies, switches the display on, and compares the set of reddened cells with the expected
 * one. A change to a timer or an ability becomes visible after the display is toggled again, so
 * tests repeat that call before they read the colours a second time.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "board/Bomb.h"
#include "enemies/AI.h"
#include "support/ManualBoard.h"

namespace sh {
namespace {

using test::ManualBoard;
using UT = Unit::UnitType;
using Cells = std::set<std::pair<int, int>>;

// Reads the result from the sprites' colours and not from any list of threats. The 15 frames are
// 0.25 s at 60 frames a second, enough for the tint to finish. A cell counts when red stays above
// 0.9 and green has dropped below 0.8, so a white cell is left out.
Cells Tinted(ManualBoard& board) {
  board.engine().RunFrames(15);  // the tint takes 0.2 s
  Cells out;
  for (int x = 0; x < GameController::gridWidth; ++x)
    for (int y = 0; y < GameController::gridHeight; ++y) {
      const Color c = board.At(x, y)->sprite->color;
      if (c.g < 0.8f && c.r > 0.9f) out.emplace(x, y);
    }
  return out;
}

TEST(DangerDisplay, MeleeTintsItsFreeNeighboursIncludingTheHero) {
  ManualBoard board({"...~......", "..#......."});
  board.PlaceHero(4, 0);
  board.PlaceEnemy(UT::enemyMelee, 3, 1);
  board.PlaceEnemy(UT::enemyWaller, 3, 2);
  board.gc().ToggleDangerTileDisplay(true);
  // Right is the hero, left is a wall, up is lava, down holds the waller.
  EXPECT_EQ(Tinted(board), (Cells{{4, 1}}));
}

TEST(DangerDisplay, ArcherLineRunsPastTheHeroShieldAndBombToTheWall) {
  // The wall at x = 6 ends the line, so cells 1 to 5 are expected. The solid second row closes off
  // the archer's downward line and leaves one direction to check.
  ManualBoard board({"......#...", "##########"});
  board.PlaceHero(2, 0);
  board.PlaceEnemy(UT::enemyArcher, 0, 0);
  board.PlacePiece(UT::shield, 3, 0);
  board.PlacePiece(UT::bomb, 4, 0);
  board.gc().ToggleDangerTileDisplay(true);
  EXPECT_EQ(Tinted(board), (Cells{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

TEST(DangerDisplay, StunnedEnemiesAndFreshBombsThreatenNothing) {
  ManualBoard board;
  board.PlaceHero(9, 9);
  Unit* melee = board.PlaceEnemy(UT::enemyMelee, 2, 2);
  melee->isStunned = true;
  Unit* bomb = board.PlacePiece(UT::bomb, 6, 6);
  auto* fuse = bomb->node()->AddComponent<Bomb>();
  fuse->unit = bomb;
  fuse->bombTimer = 2;
  board.gc().ToggleDangerTileDisplay(true);
  EXPECT_EQ(Tinted(board), Cells{});

  // The four neighbours are tinted but not the bomb's own cell.
  fuse->bombTimer = 1;  // it blows in the next enemy turn
  board.gc().ToggleDangerTileDisplay(true);
  EXPECT_EQ(Tinted(board), (Cells{{7, 6}, {5, 6}, {6, 5}, {6, 7}}));
}

TEST(DangerDisplay, ObstructorSkipsTheCellNextToIt) {
  ManualBoard board({"..........", "##########"});
  board.PlaceHero(5, 0);
  board.PlaceEnemy(UT::enemyObstructor, 0, 0);
  board.gc().ToggleDangerTileDisplay(true);
  // Cell (1, 0) is missing although it is free, and the hero at x = 5 does not end the line.
  EXPECT_EQ(Tinted(board), (Cells{{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}));
}

TEST(DangerDisplay, MimicShowsItsActiveAbility) {
  ManualBoard board({"..........", "##########"});
  board.PlaceHero(9, 0);
  Unit* mimic = board.PlaceEnemy(UT::enemyMimic, 0, 0);
  // An active bomb tints nothing, even with the hero in the same row.
  mimic->node()->GetComponent<AI>()->nextAbilityType = Unit::AbilityType::bomb;
  board.gc().ToggleDangerTileDisplay(true);
  EXPECT_EQ(Tinted(board), Cells{});
  mimic->node()->GetComponent<AI>()->nextAbilityType = Unit::AbilityType::meele;
  board.gc().ToggleDangerTileDisplay(true);
  EXPECT_EQ(Tinted(board), (Cells{{1, 0}}));
}

TEST(DangerDisplay, SwitchedOffByThePlayerAndClearedByTheTurnStep) {
  ManualBoard board;
  board.PlaceHero(5, 5);
  board.PlaceEnemy(UT::enemyMelee, 4, 5);
  board.PlaceEnemy(UT::enemyWaller, 0, 9);
  // The preference is set before the turns start, so the display that the game itself requests is
  // suppressed too.
  board.engine().prefs.SetBool("hideDangerTiles", true);
  ASSERT_TRUE(board.StartTurns());
  EXPECT_EQ(Tinted(board), Cells{});

  board.engine().prefs.SetBool("hideDangerTiles", false);
  board.gc().ToggleDangerTileDisplay(true);
  EXPECT_FALSE(Tinted(board).empty());
  board.EndHeroTurn();
  // The tint must be gone once the enemies' turn begins; the limit of 600 frames makes a turn that
  // never passes fail instead of hanging.
  auto enemyTurn = [&] { return !board.gc().isPlayerTurn; };
  ASSERT_TRUE(board.engine().RunUntil(enemyTurn, 600));
  EXPECT_EQ(Tinted(board), Cells{});
}

}  // namespace
}  // namespace sh
