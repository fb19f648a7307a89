/*
 * Pins down the board's geometry queries and the tile changes that cracks cause. Boards are drawn
 * as rows of characters, the first row being y = 0, and cells beyond the picture are open floor;
 * pieces go on top, then a GameController query is asked from one cell. Results are turned into
 * coordinate pairs and compared as ordered lists, so the order in which directions and cells are
 * scanned is checked along with the set of cells.
 */
#include <gtest/gtest.h>

#include <utility>

#include "board/SpikeWall.h"
#include "support/ManualBoard.h"

namespace sh {
namespace {

using test::ManualBoard;
using UT = Unit::UnitType;
using TT = Tile::Type;
using Cells = std::vector<std::pair<int, int>>;

// Keeps the order of the tiles and reads through each pointer, so a null entry in a query result
// would crash here.
Cells ToCells(const std::vector<Tile*>& tiles) {
  Cells out;
  for (const Tile* t : tiles) out.emplace_back(t->x, t->y);
  return out;
}

TEST(GeometryQueries, DirectionAndDistance) {
  ManualBoard board;
  struct Case {
    int ax, ay, bx, by;
    Unit::MoveDir dir;
    int distance;
  };
  // Distance is the sum of both offsets: (4,4) to (5,8) is 1 + 4 = 5. The direction follows the
  // larger offset, and y grows downwards, so that case is down.
  const Case cases[] = {
      {4, 4, 4, 4, Unit::MoveDir::left, 0},   // same cell
      {4, 4, 6, 6, Unit::MoveDir::right, 4},  // diagonal ties are horizontal
      {4, 4, 2, 2, Unit::MoveDir::left, 4},  {4, 4, 5, 8, Unit::MoveDir::down, 5},
      {4, 4, 3, 0, Unit::MoveDir::up, 5},    {4, 4, 9, 3, Unit::MoveDir::right, 6},
  };
  for (const Case& c : cases) {
    Tile* a = board.At(c.ax, c.ay);
    Tile* b = board.At(c.bx, c.by);
    EXPECT_EQ(GameController::GetDirection(a, b), c.dir) << c.bx << "," << c.by;
    EXPECT_EQ(GameController::GetTileDistance(a, b), c.distance);
  }
}

TEST(GeometryQueries, FreeAdjacentCellsCountTheHeroAsFree) {
  ManualBoard board({"..........", ".#........"});
  board.PlaceHero(2, 1);
  board.PlaceEnemy(UT::enemyMelee, 1, 0);
  // Neighbours of (1,1) in the order right, left, up, down.
  Cells got = ToCells(board.gc().GetFreeAdjacentTiles(board.At(1, 1), {}));
  EXPECT_EQ(got, (Cells{{2, 1}, {0, 1}, {1, 2}}));
  Cells corner = ToCells(board.gc().GetFreeAdjacentTiles(board.At(0, 0), {TT::wall}));
  EXPECT_EQ(corner, (Cells{{0, 1}})) << "the enemy to the right is not free";
}

TEST(GeometryQueries, LineOfSightFlags) {
  // Row 0: hero at 2, enemy at 4, shield at 6, wall at 8.
  ManualBoard board({"........#."});
  Unit* hero = board.PlaceHero(2, 0);
  (void)hero;
  board.PlaceEnemy(UT::enemyMelee, 4, 0);
  board.PlacePiece(UT::shield, 6, 0);
  GameController& gc = board.gc();
  Tile* start = board.At(0, 0);
  // Keeps the whole row, left side included; from (5,0) that adds nothing, as the enemy at (4,0)
  // stops the left line at once.
  auto rightOnly = [](Cells cells) {
    Cells row;
    for (auto c : cells)
      if (c.second == 0) row.push_back(c);
    return row;
  };
  EXPECT_EQ(rightOnly(ToCells(gc.GetTilesInLineOfSight(start, {TT::wall}, {}, false, false))),
            (Cells{{1, 0}, {2, 0}, {3, 0}}))
      << "passes the hero, stops in front of the enemy";
  EXPECT_EQ(rightOnly(ToCells(gc.GetTilesInLineOfSight(start, {TT::wall}, {}, true, false))),
            (Cells{{1, 0}, {2, 0}, {3, 0}, {4, 0}}))
      << "lists the enemy's cell and stops";
  EXPECT_EQ(rightOnly(ToCells(gc.GetTilesInLineOfSight(start, {TT::wall}, {}, false, true))),
            (Cells{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}))
      << "lists every unit up to the wall";
  EXPECT_EQ(rightOnly(ToCells(
                gc.GetTilesInLineOfSight(board.At(5, 0), {TT::wall}, {UT::shield}, false, false))),
            (Cells{{6, 0}, {7, 0}}))
      << "an ignored kind does not stop the line";
  // Down from (0,0): the whole column, in order.
  Cells all = ToCells(gc.GetTilesInLineOfSight(start, {TT::wall}, {}, false, false));
  // Down is scanned last, so its final cell, (0,9) on the bottom edge, closes the list.
  EXPECT_EQ(all.back(), (std::pair<int, int>{0, 9}));
}

TEST(GeometryQueries, HookLineNeedsATarget) {
  ManualBoard board({
      ".G..G.....",  // hook walls at distance 1 and 4 from (0,0)
      "..........",
      "..........",
  });
  GameController& gc = board.gc();
  // From (0,0) right: (1,0) is a hook wall at distance 1, so no target that way; down runs off.
  EXPECT_EQ(ToCells(gc.GetTilesInLineOfSightWithTarget(board.At(0, 0), {TT::wall}, {})), Cells{});
  // From (2,0) right: (3,0) then the hook wall (4,0) at distance 2.
  Cells right = ToCells(gc.GetTilesInLineOfSightWithTarget(board.At(2, 0), {TT::wall}, {}));
  // The hook wall's own cell ends the list. To the left the hook wall (1,0) is adjacent, so that
  // side adds nothing.
  EXPECT_EQ(right, (Cells{{3, 0}, {4, 0}}));
}

TEST(GeometryQueries, HookLineSkipsSpikedFacesAndAdjacentShieldBearers) {
  ManualBoard board({"G.........", ".........."});
  Tile* wall = board.At(0, 0);
  auto* spikes = wall->node()->AddComponent<SpikeWall>();
  spikes->tile = wall;
  // From (3,0) the line runs left and meets this wall's right face; spikes on the bottom face, set
  // further down, do not matter to it.
  spikes->hasSpikesRight = true;
  GameController& gc = board.gc();
  EXPECT_EQ(ToCells(gc.GetTilesInLineOfSightWithTarget(board.At(3, 0), {TT::wall}, {})), Cells{})
      << "the face turned to the hook is spiked";
  spikes->hasSpikesRight = false;
  spikes->hasSpikesBottom = true;
  EXPECT_EQ(ToCells(gc.GetTilesInLineOfSightWithTarget(board.At(3, 0), {TT::wall}, {})),
            (Cells{{2, 0}, {1, 0}, {0, 0}}));

  Unit* waller = board.PlaceEnemy(UT::enemyWaller, 5, 1);
  EXPECT_EQ(ToCells(gc.GetTilesInLineOfSightWithTarget(board.At(4, 1), {TT::wall}, {})), Cells{})
      << "a waller right next to the hook is not a target";
  // One cell further back the waller is at distance 2 and becomes a target, with its own cell
  // last.
  Cells fromTwo = ToCells(gc.GetTilesInLineOfSightWithTarget(board.At(3, 1), {TT::wall}, {}));
  EXPECT_EQ(fromTwo, (Cells{{4, 1}, {5, 1}}));
  (void)waller;
}

TEST(GeometryQueries, LeapCellsOrderAndExclusions) {
  ManualBoard board({"..........", "..........", "..........", "...#......"});
  GameController& gc = board.gc();
  Cells all = ToCells(gc.GetLeapTiles(board.At(5, 5), {}));
  // Landing cells lie two away on one axis and at most one off on the other, taken up, down,
  // right, left. The wall at (3,3) is two off on both axes, so it is no candidate.
  EXPECT_EQ(all, (Cells{{4, 3},
                        {5, 3},
                        {6, 3},
                        {4, 7},
                        {5, 7},
                        {6, 7},
                        {7, 4},
                        {7, 5},
                        {7, 6},
                        {3, 4},
                        {3, 5},
                        {3, 6}}));
  // A cracked cell and an occupied one both drop out, which takes (5,7) and (7,5) from the twelve
  // and leaves ten.
  board.At(5, 7)->isCracked = true;
  board.PlaceEnemy(UT::enemyMelee, 7, 5);
  Cells some = ToCells(gc.GetLeapTiles(board.At(5, 5), {TT::wall}));
  EXPECT_EQ(
      some,
      (Cells{{4, 3}, {5, 3}, {6, 3}, {4, 7}, {6, 7}, {7, 4}, {7, 6}, {3, 4}, {3, 5}, {3, 6}}));
  EXPECT_EQ(ToCells(gc.GetLeapTiles(board.At(0, 0), {})), (Cells{{0, 2}, {1, 2}, {2, 0}, {2, 1}}))
      << "a corner leaves four landing cells";
}

TEST(TileOperations, HexToColor) {
  struct Case {
    const char* hex;
    Color32 color;
  };
  // A leading 0x and every # are dropped, even in mid-string: #10#0A08 reads as 10 0A 08, or 16,
  // 10, 8. Six digits give alpha 255; with eight, the last pair is alpha, 80 being 128.
  const Case cases[] = {{"#FFB3A8", {255, 179, 168, 255}},
                        {"0xFFB3A880", {255, 179, 168, 128}},
                        {"ffffff", {255, 255, 255, 255}},
                        {"#10#0A08", {16, 10, 8, 255}}};
  for (const Case& c : cases) EXPECT_EQ(Tile::HexToColor(c.hex), c.color) << c.hex;
}

TEST(TileOperations, SecondCrackTurnsARuneCellIntoLava) {
  ManualBoard board;
  Tile* t = board.At(4, 4);
  t->hasRune = true;
  t->runeSprite->enabled = true;
  // Taken before cracking, since the drop to lava is measured from the tile's resting height.
  float restY = t->node()->localPosition.y;
  t->Crack();
  EXPECT_TRUE(t->isCracked);
  EXPECT_EQ(t->type, TT::floor);
  EXPECT_EQ(t->sprite->spriteName, "tileFloorCrack");
  t->Crack();
  EXPECT_EQ(t->type, TT::lava);
  EXPECT_FALSE(t->hasRune);
  EXPECT_FALSE(t->runeSprite->enabled);
  EXPECT_EQ(t->node()->name, "Lava 4/4");
  EXPECT_FLOAT_EQ(t->node()->localPosition.y, restY - Tile::kLavaDrop);
  EXPECT_NE(t->swf, nullptr);
  // A crack beside the left edge or a wall uses the wall-side picture.
  board.At(0, 2)->Crack();
  EXPECT_EQ(board.At(0, 2)->sprite->spriteName, "tileFloorCrackWall");
}

}  // namespace
}  // namespace sh
