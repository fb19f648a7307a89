/*
 * Searches for a path over a flat array in which the columns lie one after another. Search opens
 * cells outward from the start, takes the lowest priority from the heap, notes the parent of each
 * opened cell and follows the parents back once the end comes out. Walls have to be set
 * beforehand, through the grid constructor or SetWall.
 */
#include "enemies/MySolver.h"

#include <algorithm>
#include <cstdlib>

#include "enemies/PathHeap.h"

namespace sh {

namespace {
// From (0,0) to (3,1) this gives min(3,1) = 1; it is 0 as soon as both cells share a row or a
// column.
int32_t Estimate(Location a, Location b) {
  return std::min(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// Left, right, up, down: the order a cell's neighbours are opened in.
constexpr int32_t kDirX[4] = {-1, 1, 0, 0};
constexpr int32_t kDirY[4] = {0, 0, -1, 1};

// Search pushes a cell at most once, so a heap with room for the whole grid cannot overflow.
static_assert(PathHeap::kCapacity >= static_cast<size_t>(MySolver::kMaxCells));
}  // namespace

MySolver::MySolver(int32_t width, int32_t height) {
  // A refused size leaves both sides at 0; InGrid then rejects every cell and Search answers with
  // an empty path.
  if (width > 0 && height > 0 && width * height <= kMaxCells) {
    width_ = width;
    height_ = height;
  }
}

MySolver::MySolver(const std::vector<std::vector<MyPathNode>>& grid) {
  const auto width = static_cast<int32_t>(grid.size());
  const int32_t height = width > 0 ? static_cast<int32_t>(grid.front().size()) : 0;
  // A ragged grid would index past a short column; treat it as no grid at all.
  for (const auto& column : grid)
    if (static_cast<int32_t>(column.size()) != height) return;
  *this = MySolver(width, height);
  for (int32_t x = 0; x < width_; ++x)
    for (int32_t y = 0; y < height_; ++y)
      SetWall(x, y, grid[static_cast<size_t>(x)][static_cast<size_t>(y)].IsWall);
}

std::vector<Location> MySolver::Search(Location start, Location end) const {
  if (!InGrid(start) || !InGrid(end)) return {};
  if (start == end) return {start};

  std::array<bool, kMaxCells> open{};
  std::array<bool, kMaxCells> closed{};
  std::array<Location, kMaxCells> cameFrom;
  std::array<int32_t, kMaxCells> cost{};
  PathHeap heap;

  open[Index(start)] = true;
  heap.Push(start, Estimate(start, end));

  while (!heap.Empty()) {
    Location current = heap.Pop();
    if (current == end) {
      std::vector<Location> path{end};
      // Must stop at the start, whose `cameFrom` entry is never written.
      for (Location at = end; !(at == start);) {
        at = cameFrom[Index(at)];
        path.push_back(at);
      }
      std::reverse(path.begin(), path.end());
      return path;
    }
    open[Index(current)] = false;
    closed[Index(current)] = true;

    for (int d = 0; d < 4; ++d) {
      Location next{current.x + kDirX[d], current.y + kDirY[d]};
      if (!InGrid(next)) continue;
      size_t i = Index(next);
      if (walls_[i] || closed[i]) continue;
      // An open cell keeps the parent that found it first: its cost cannot improve.
      if (open[i]) continue;
      open[i] = true;
      cameFrom[i] = current;
      // One of the two offsets is 0 in each direction, so a step adds min(1,0) = 0 and the
      // estimate alone orders the heap.
      cost[i] = cost[Index(current)] + std::min(std::abs(kDirX[d]), std::abs(kDirY[d]));
      heap.Push(next, cost[i] + Estimate(next, end));
    }
  }
  return {};
}

}  // namespace sh
