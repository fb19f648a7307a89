#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "enemies/MySolver.h"
#include "enemies/PathHeap.h"

namespace sh {
namespace {

using Path = std::vector<Location>;

// Rows top to bottom, '#' a wall, anything else open; short rows are padded with open cells.
std::vector<std::vector<MyPathNode>> Grid(const std::vector<std::string>& rows, int width = 10,
                                          int height = 10) {
  std::vector<std::vector<MyPathNode>> grid(static_cast<size_t>(width),
                                            std::vector<MyPathNode>(static_cast<size_t>(height)));
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      bool wall = y < static_cast<int>(rows.size()) && x < static_cast<int>(rows[y].size()) &&
                  rows[y][x] == '#';
      grid[x][y] = MyPathNode{.X = x, .Y = y, .IsWall = wall};
    }
  return grid;
}

std::string Show(const Path& path) {
  std::string out;
  for (Location c : path) out += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
  return out.empty() ? "none" : out;
}

TEST(PathHeap, EqualPrioritiesLeaveInTheOrderTheSiftMovesGive) {
  // Neither first-in-first-out nor last-in-first-out: the last entry replaces the top and only
  // sinks past strictly smaller children.
  PathHeap heap;
  heap.Push({0, 0}, 1);
  heap.Push({1, 0}, 1);
  heap.Push({2, 0}, 1);
  heap.Push({3, 0}, 0);
  Path order;
  while (!heap.Empty()) order.push_back(heap.Pop());
  EXPECT_EQ(order, (Path{{3, 0}, {1, 0}, {2, 0}, {0, 0}})) << Show(order);
}

TEST(PathHeap, PopsInPriorityOrder) {
  const int priorities[] = {5, 3, 8, 1, 9, 2, 7, 3, 0, 6, 4};
  PathHeap heap;
  for (int i = 0; i < 11; ++i) heap.Push({i, 0}, priorities[i]);
  std::vector<int> popped;
  while (!heap.Empty()) popped.push_back(priorities[heap.Pop().x]);
  EXPECT_EQ(popped, (std::vector<int>{0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(PathSearch, OpenBoardLinesUpWithTheEndBeforeClosingIn) {
  struct Case {
    Location start, end;
    Path expected;
  };
  const Case cases[] = {
      {{0, 0}, {3, 3}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}},
      {{5, 5}, {1, 2}, {{5, 5}, {5, 4}, {5, 3}, {5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 2}}},
      // Equal gaps: the row is closed first.
      {{5, 5}, {3, 3}, {{5, 5}, {4, 5}, {3, 5}, {3, 4}, {3, 3}}},
      {{4, 4}, {4, 4}, {{4, 4}}},
      {{9, 9}, {8, 9}, {{9, 9}, {8, 9}}},
  };
  for (const Case& c : cases) {
    MySolver solver(Grid({}));
    Path got = solver.Search(c.start, c.end);
    EXPECT_EQ(got, c.expected) << Show(got);
    // A fresh solver over the same grid answers the same.
    MySolver again(Grid({}));
    EXPECT_EQ(again.Search(c.start, c.end), got);
  }
}

TEST(PathSearch, WallInTheWayIsPassedOnTheSideOpenedFirst) {
  // Left and right of the wall look alike; the left neighbour is opened first and keeps the lead.
  MySolver solver(Grid({"", "", "..#"}));
  Path got = solver.Search({2, 1}, {2, 3});
  EXPECT_EQ(got, (Path{{2, 1}, {1, 1}, {1, 2}, {1, 3}, {2, 3}})) << Show(got);
}

TEST(PathSearch, WallsAreWalkedAroundAndEveryStepIsOrthogonal) {
  // A wall across the board with one gap at (8, 4).
  const std::vector<std::string> rows = {"..........", "..........", "..........", "..........",
                                         "########.#"};
  MySolver solver(Grid(rows));
  Path got = solver.Search({1, 8}, {1, 1});
  ASSERT_GE(got.size(), 2u) << Show(got);
  EXPECT_EQ(got.front(), (Location{1, 8}));
  EXPECT_EQ(got.back(), (Location{1, 1}));
  bool throughGap = false;
  for (size_t i = 1; i < got.size(); ++i) {
    int step = std::abs(got[i].x - got[i - 1].x) + std::abs(got[i].y - got[i - 1].y);
    EXPECT_EQ(step, 1) << Show(got);
    bool wall =
        got[i].y < 5 && rows[static_cast<size_t>(got[i].y)][static_cast<size_t>(got[i].x)] == '#';
    EXPECT_FALSE(wall) << Show(got);
    throughGap = throughGap || got[i] == Location{8, 4};
  }
  EXPECT_TRUE(throughGap) << Show(got);
}

TEST(PathSearch, UnreachableOrInvalidEndsFindNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    Location start, end;
  };
  const Case cases[] = {
      {"end sealed off", {".#", "#."}, {5, 5}, {0, 0}},
      {"end is a wall", {"..#"}, {0, 0}, {2, 0}},
      {"start boxed in", {"", ".#", "#.#", ".#"}, {1, 2}, {8, 8}},
      {"end off the grid", {}, {0, 0}, {10, 0}},
      {"start off the grid", {}, {-1, 3}, {0, 0}},
  };
  for (const Case& c : cases) {
    MySolver solver(Grid(c.rows));
    EXPECT_TRUE(solver.Search(c.start, c.end).empty()) << c.what;
  }
}

TEST(PathSearch, StartCellIsNeverTestedForWalls) {
  // The moving unit's own cell is a wall in its grid; the search still leaves it.
  MySolver solver(Grid({"#.."}));
  EXPECT_EQ(solver.Search({0, 0}, {2, 0}), (Path{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(PathSearch, RaggedGridIsRefusedRatherThanReadPastAColumn) {
  auto grid = Grid({}, 3, 3);
  grid[1].pop_back();
  MySolver solver(std::move(grid));
  EXPECT_EQ(solver.Width(), 0);
  EXPECT_TRUE(solver.Search({0, 0}, {2, 2}).empty());
}

}  // namespace
}  // namespace sh
