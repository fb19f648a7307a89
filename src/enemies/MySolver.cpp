#include "enemies/MySolver.h"

#include <algorithm>
#include <cstdlib>

#include "enemies/PathHeap.h"

namespace sh {

namespace {
int32_t Estimate(Location a, Location b) {
  return std::min(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// Left, right, up, down: the order a cell's neighbours are opened in.
constexpr int32_t kDirX[4] = {-1, 1, 0, 0};
constexpr int32_t kDirY[4] = {0, 0, -1, 1};
}  // namespace

MySolver::MySolver(std::vector<std::vector<MyPathNode>> grid) : grid_(std::move(grid)) {
  width_ = static_cast<int32_t>(grid_.size());
  height_ = width_ > 0 ? static_cast<int32_t>(grid_.front().size()) : 0;
  // A ragged grid would index past a short column; treat it as no grid at all.
  for (const auto& column : grid_)
    if (static_cast<int32_t>(column.size()) != height_) width_ = height_ = 0;
}

std::vector<Location> MySolver::Search(Location start, Location end) {
  if (!InGrid(start) || !InGrid(end)) return {};
  if (start == end) return {start};

  const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  std::vector<bool> open(cells, false);
  std::vector<bool> closed(cells, false);
  std::vector<Location> cameFrom(cells);
  std::vector<int32_t> cost(cells, 0);
  PathHeap heap;

  open[Index(start)] = true;
  heap.Push(start, Estimate(start, end));

  while (!heap.Empty()) {
    Location current = heap.Pop();
    if (current == end) {
      std::vector<Location> path{end};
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
      if (grid_[static_cast<size_t>(next.x)][static_cast<size_t>(next.y)].IsWall || closed[i])
        continue;
      // An open cell keeps the parent that found it first: its cost cannot improve.
      if (open[i]) continue;
      open[i] = true;
      cameFrom[i] = current;
      cost[i] = cost[Index(current)] + std::min(std::abs(kDirX[d]), std::abs(kDirY[d]));
      heap.Push(next, cost[i] + Estimate(next, end));
    }
  }
  return {};
}

}  // namespace sh
