/*
 * Checks which cells each action offers, with which icon, and how much power a landing cell stands
 * for. The boards are drawn as rows of text, the units are placed on them, and the action is set
 * before its positions are toggled on. The controller then walks out from the hero, marks cells
 * and fills its lists of push landings, hook targets and hook landings, which the tests compare
 * with sets worked out by hand. The last test goes through the bar instead, to see that one choice
 * clears the marks of another.
 */
#include <gtest/gtest.h>

#include "player/HeroTurn.h"

namespace sh {
namespace {

using test::Cells;
using test::Highlighted;
using test::ManualBoard;
using A = GameController::ActiveAction;
using UT = Unit::UnitType;

InteractionController& Targeting(ManualBoard& board) { return *board.gc().interactionController; }

// Sets the field and nothing else. No cell is marked by it, so the caller has to toggle the
// matching positions on afterwards.
void Choose(ManualBoard& board, A action) { board.gc().activeAction = action; }

// A leap goes two cells along one axis and at most one along the other, which gives twelve cells
// in the open. From (0, 0) eight of them, such as (-1, 2), have a negative coordinate, and four
// are left.
TEST(Targeting, LeapFromTheCornerOffersOnlyCellsOnTheBoard) {
  ManualBoard board;
  board.PlaceHero(0, 0);
  Choose(board, A::leap);
  Targeting(board).ToggleLeapPositions(true);
  EXPECT_EQ(Highlighted(board.gc()), (Cells{{0, 2}, {1, 2}, {2, 0}, {2, 1}}));
}

// Of the twelve cells around (4, 4), the four named below drop out and eight remain. The shield on
// (4, 6) does not count as an occupant, and the crack in (5, 6) does not matter.
TEST(Targeting, LeapSkipsOccupiedWallLavaAndExitButOffersTheShieldAndCrackedFloor) {
  ManualBoard board({"..........", "..........", "...#~.....", "..........", "....."});
  board.PlaceHero(4, 4);
  board.PlaceEnemy(UT::enemyMelee, 5, 2);
  board.At(3, 6)->type = Tile::Type::exit;
  board.PlacePiece(UT::shield, 4, 6);
  board.At(5, 6)->isCracked = true;
  // (3, 2) wall, (4, 2) lava, (5, 2) enemy, (3, 6) exit.
  Choose(board, A::leap);
  Targeting(board).ToggleLeapPositions(true);
  EXPECT_EQ(Highlighted(board.gc()),
            (Cells{{4, 6}, {5, 6}, {6, 3}, {6, 4}, {6, 5}, {2, 3}, {2, 4}, {2, 5}}));
}

// The flag changes the icon and not the choice of cells.
TEST(Targeting, LeapIconFollowsTheStunFlag) {
  for (bool stun : {true, false}) {
    ManualBoard board;
    board.PlaceHero(4, 4);
    board.gc().canLeapStun = stun;
    Choose(board, A::leap);
    Targeting(board).ToggleLeapPositions(true);
    Tile* t = board.At(4, 6);
    EXPECT_EQ(t->selectionSprite->spriteName, stun ? "selectionIconLeapStun" : "selectionIconJump");
    // The collider goes on and off together with the highlight, so a cell that is no longer
    // offered does not keep one.
    EXPECT_TRUE(t->boxCollider->enabled);
    Targeting(board).ToggleLeapPositions(false);
    EXPECT_TRUE(Highlighted(board.gc()).empty());
    EXPECT_FALSE(t->boxCollider->enabled);
  }
}

// Row 5: lava, hero, floor, enemy, floor, floor, wall.
const std::vector<std::string> kLine{"..........", "..........", "..........",
                                     "..........", "..........", "~H.E..#..."};

// To the left the lava at (0, 5) ends the line at once. To the right it takes the free cell 2 and
// the wardog at 3, then the landing cells 4 and 5 before the wall at 6. Up and down, nothing stops
// it before the edge.
TEST(Targeting, BashLineStopsBeforeLavaAndEndsAtTheFirstUnitWithItsLandingCells) {
  ManualBoard board(kLine);
  board.PlaceHero(1, 5);
  board.PlaceEnemy(UT::enemyMelee, 3, 5);
  Choose(board, A::shield);
  Targeting(board).ToggleBashPositions(true);
  Cells expected{{2, 5}, {3, 5}, {4, 5}, {5, 5}};
  for (int y = 0; y < 5; ++y) expected.insert({1, y});
  for (int y = 6; y < 10; ++y) expected.insert({1, y});
  EXPECT_EQ(Highlighted(board.gc()), expected);
  // The power is one less than the distance from the hero at 1: cell 4 is three away and needs 2,
  // one step up to the wardog and one cell of push.
  EXPECT_EQ(Targeting(board).PushLandingPower(board.At(4, 5)), 2);
  EXPECT_EQ(Targeting(board).PushLandingPower(board.At(5, 5)), 3);
  EXPECT_EQ(Targeting(board).pushLandingTiles.size(), 2u);
  EXPECT_EQ(board.At(3, 5)->selectionSprite->spriteName, "selectionIconShield");
}

// On the same row as the bash test, the lava at (0, 5) is now offered, while the landing cells
// behind the wardog stay the same.
TEST(Targeting, ThrowLineRunsOverLava) {
  ManualBoard board(kLine);
  board.PlaceHero(1, 5);
  board.PlaceEnemy(UT::enemyMelee, 3, 5);
  Choose(board, A::throwShield);
  Targeting(board).ToggleThrowPositions(true);
  Cells marked = Highlighted(board.gc());
  EXPECT_TRUE(marked.count({0, 5}));
  EXPECT_TRUE(marked.count({4, 5}) && marked.count({5, 5}));
  EXPECT_EQ(board.At(0, 5)->selectionSprite->spriteName, "selectionIconThrow");
}

// The wardog at 3 can be pushed onto the lava at 4 and the walk goes on behind it, until the
// second wardog at 7 ends it. That leaves 4, 5 and 6.
TEST(Targeting, PushLandingCellsRunOverLavaAndStopAtWallsUnitsAndTheEdge) {
  ManualBoard board({"", "", "", "", "", ".H.E~..E.."});
  board.PlaceHero(1, 5);
  board.PlaceEnemy(UT::enemyMelee, 3, 5);
  board.PlaceEnemy(UT::enemyMelee, 7, 5);
  Choose(board, A::shield);
  Targeting(board).ToggleBashPositions(true);
  EXPECT_EQ(test::CellsOf(Targeting(board).pushLandingTiles), (Cells{{4, 5}, {5, 5}, {6, 5}}));
  EXPECT_EQ(Targeting(board).PushLandingPower(board.At(4, 5)), 2) << "lava is a landing cell";
}

// The unit stands at 6, so an open row has three cells behind it: 7, 8 and 9. A blocker gets them
// only while it is stunned, and a shield on the ground gets none, yet each of them is still
// offered as a target.
TEST(Targeting, UnitsThatCannotBeBashedAwayGetNoLandingCells) {
  struct Case {
    const char* name;
    UT kind;
    bool stunned;
    size_t landings;
  };
  const Case cases[] = {
      {"blocker", UT::enemyBlocker, false, 0},
      {"stunned blocker", UT::enemyBlocker, true, 3},
      {"shield on the ground", UT::shield, false, 0},
      {"wardog", UT::enemyMelee, false, 3},
  };
  for (const Case& c : cases) {
    // Bash and throw have to agree on which units can be pushed.
    for (A action : {A::shield, A::throwShield}) {
      ManualBoard board;
      board.PlaceHero(1, 5);
      Unit* u =
          c.kind == UT::shield ? board.PlacePiece(c.kind, 6, 5) : board.PlaceEnemy(c.kind, 6, 5);
      u->isStunned = c.stunned;
      Choose(board, action);
      if (action == A::shield)
        Targeting(board).ToggleBashPositions(true);
      else
        Targeting(board).ToggleThrowPositions(true);
      EXPECT_TRUE(board.At(6, 5)->isHighlighted) << c.name << " is offered as a target";
      EXPECT_EQ(Targeting(board).pushLandingTiles.size(), c.landings) << c.name;
    }
  }
}

// The line includes the enemies' own cells, 2 and 4, and ends at 6 before the lava at 7. Downwards
// it ends at row 7, because (0, 8) is a wall.
TEST(Targeting, DashLineRunsPastEnemiesUpToTheFirstWallOrLava) {
  ManualBoard board({"", "", "", "", "", "H.E.E..~..", "", "", "#"});
  board.PlaceHero(0, 5);
  board.PlaceEnemy(UT::enemyMelee, 2, 5);
  board.PlaceEnemy(UT::enemyMelee, 4, 5);
  Choose(board, A::dash);
  Targeting(board).ToggleDashPositions(true);
  Cells expected;
  for (int x = 1; x <= 6; ++x) expected.insert({x, 5});
  for (int y = 0; y <= 4; ++y) expected.insert({0, y});
  for (int y = 6; y <= 7; ++y) expected.insert({0, y});
  EXPECT_EQ(Highlighted(board.gc()), expected);
  EXPECT_EQ(board.At(3, 5)->selectionSprite->spriteName, "selectionIconDash");
  // A dash does not push, so the enemies on its line get no landing cells.
  EXPECT_TRUE(Targeting(board).pushLandingTiles.empty());
}

// The hero at (1, 1) looks right along row 1; the rest of the board is walled off.
std::vector<std::string> HookRow(const std::string& row1) {
  // Walls right above and below the hero give the vertical lines nothing to catch, so whatever is
  // offered comes from row 1.
  return {"##########", row1, "##########"};
}

// A hook wall, a waller or a cyclops right beside the hero offers nothing, whereas a wardog there
// is still a target. At distance three the wardog has two landing cells, 3 and 2. The wall at 0
// stops the walk behind the hero, which is why the wardog beside him has none.
TEST(Targeting, HookOffersOnlyLinesThatEndAtSomethingToCatch) {
  struct Case {
    const char* name;
    std::string row;
    UT kind;  // player: no unit
    int unitX;
    Cells offered;
    size_t landings;
    bool stunned = false;
  };
  const Case cases[] = {
      {"board edge", "#H........", UT::player, 0, {}, 0},
      {"plain wall", "#H...#....", UT::player, 0, {}, 0},
      {"hook wall", "#H..G.....", UT::player, 0, {{2, 1}, {3, 1}, {4, 1}}, 0},
      {"hook wall next to the hero", "#HG.......", UT::player, 0, {}, 0},
      {"waller", "#H........", UT::enemyWaller, 4, {{2, 1}, {3, 1}, {4, 1}}, 0},
      {"waller next to the hero", "#H........", UT::enemyWaller, 2, {}, 0},
      {"cyclops", "#H........", UT::enemyBlocker, 3, {{2, 1}, {3, 1}}, 0},
      {"stunned cyclops", "#H........", UT::enemyBlocker, 3, {{2, 1}, {3, 1}}, 0, true},
      {"cyclops next to the hero", "#H........", UT::enemyBlocker, 2, {}, 0},
      {"wardog", "#H........", UT::enemyMelee, 4, {{2, 1}, {3, 1}, {4, 1}}, 2},
      {"wardog next to the hero", "#H........", UT::enemyMelee, 2, {{2, 1}}, 0},
  };
  for (const Case& c : cases) {
    ManualBoard board(HookRow(c.row));
    board.PlaceHero(1, 1);
    // Unlike with a push, stunning the cyclops makes no difference: it still gets no landing
    // cells.
    if (c.kind != UT::player) board.PlaceEnemy(c.kind, c.unitX, 1)->isStunned = c.stunned;
    Choose(board, A::hook);
    Targeting(board).ToggleHookPositions(true);
    Cells targets;
    for (Tile* t : Targeting(board).hookTargetTiles) targets.insert({t->x, t->y});
    EXPECT_EQ(targets, c.offered) << c.name;
    // The landing cells in these rows lie on the target line itself, so the highlights must match
    // the targets exactly.
    EXPECT_EQ(Highlighted(board.gc()), c.offered) << c.name;
    EXPECT_EQ(Targeting(board).hookLandingTiles.size(), c.landings) << c.name;
  }
}

// The pull power is the distance from the wardog's cell, and the hero's own cell counts although
// nothing can land there. From 7, the cells 6, 5 and 4 take 1, 2 and 3; the hero at 3 would be 4,
// so the cells behind him go on with 5, 6 and 7.
TEST(Targeting, HookLandingCellsCarryThePullPowerBetweenAndBehindTheHero) {
  // Row 5: the wardog four cells right of the hero; lava behind the hero does not stop the walk.
  ManualBoard board({"", "", "", "", "", ".~.H...E.."});
  board.PlaceHero(3, 5);
  board.PlaceEnemy(UT::enemyMelee, 7, 5);
  board.PlaceEnemy(UT::enemyMelee, 3, 8);  // a second line, downwards
  Choose(board, A::hook);
  Targeting(board).ToggleHookPositions(true);
  InteractionController& ic = Targeting(board);
  struct Expect {
    int x;
    int pull;
  };
  for (const Expect& e :
       {Expect{6, 1}, Expect{5, 2}, Expect{4, 3}, Expect{2, 5}, Expect{1, 6}, Expect{0, 7}}) {
    auto landing = ic.HookLandingAt(board.At(e.x, 5));
    ASSERT_TRUE(landing) << e.x;
    // With two lines on the board, the target tells which unit a landing cell would pull.
    EXPECT_EQ(landing->target, board.At(7, 5));
    EXPECT_EQ(landing->pullPower, e.pull) << e.x;
    EXPECT_TRUE(board.At(e.x, 5)->isHighlighted) << e.x;
  }
  EXPECT_EQ(board.At(0, 5)->selectionSprite->spriteName, "selectionIconHook");
  // The wardog below is pulled up past the hero onto the cells above him.
  auto above = ic.HookLandingAt(board.At(3, 4));
  ASSERT_TRUE(above);
  EXPECT_EQ(above->target, board.At(3, 8));
  // From row 8 to row 4, passing the hero at row 5.
  EXPECT_EQ(above->pullPower, 4);
}

// The wardog at 5 has no room between itself and the hero at 4, so it can only land behind him. On
// the first board those cells already belong to the line of the wardog at 1, and a cell that is a
// target does not also become a landing.
TEST(Targeting, HookTargetAtDistanceOneGivesOnlyCellsBehindTheHero) {
  ManualBoard board(HookRow("....H...#."));
  board.PlaceHero(4, 1);
  board.PlaceEnemy(UT::enemyMelee, 5, 1);
  board.PlaceEnemy(UT::enemyMelee, 1, 1);  // stops the walk behind the hero
  Choose(board, A::hook);
  Targeting(board).ToggleHookPositions(true);
  InteractionController& ic = Targeting(board);
  std::vector<std::pair<int, int>> landings;
  for (const auto& [t, l] : ic.hookLandingTiles)
    if (l.target == board.At(5, 1)) landings.push_back({t->x, l.pullPower});
  EXPECT_TRUE(landings.empty()) << "behind the hero lies the other line: its cells are targets";

  // The same row without the second wardog: cells 3 to 0 are free, with powers counted from 5.
  ManualBoard open(HookRow("....H...#."));
  open.PlaceHero(4, 1);
  open.PlaceEnemy(UT::enemyMelee, 5, 1);
  open.gc().activeAction = A::hook;
  open.gc().interactionController->ToggleHookPositions(true);
  std::vector<std::pair<int, int>> behind;
  for (const auto& [t, l] : open.gc().interactionController->hookLandingTiles)
    behind.push_back({t->x, l.pullPower});
  // Compared as a list, so the order matters too: the cell nearest to the hero comes first.
  EXPECT_EQ(behind, (std::vector<std::pair<int, int>>{{3, 2}, {2, 3}, {1, 4}, {0, 5}}));
}

// Chooses through the bar, where a new choice has to clear the old marks before it puts up its
// own.
TEST(Targeting, SwitchingActionsLeavesOnlyTheLastChoicesHighlights) {
  ManualBoard board(kLine);
  board.PlaceHero(1, 5);
  board.PlaceEnemy(UT::enemyMelee, 3, 5);
  test::OpenHeroTurn(board);
  UIController& ui = *board.gc().uiController;
  ui.ToggleThrow();
  const Cells throwCells = Highlighted(board.gc());
  ui.ToggleShield();
  // The sets must differ, because the throw marks the lava at (0, 5) and the bash does not.
  EXPECT_NE(Highlighted(board.gc()), throwCells);
  ui.ToggleThrow();
  EXPECT_EQ(Highlighted(board.gc()), throwCells);
  // Bash and throw share cells on this board, so equal sets could still hide a shield icon left
  // over from the choice in between.
  for (const auto& [x, y] : throwCells)
    EXPECT_EQ(board.At(x, y)->selectionSprite->spriteName, "selectionIconThrow") << x << "," << y;
  EXPECT_EQ(board.gc().activeAction, A::throwShield);
  EXPECT_TRUE(board.gc().player->isBusy()) << "choosing never ends the turn";
}

}  // namespace
}  // namespace sh
