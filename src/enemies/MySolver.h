#pragma once
// Grid path search for the enemies. Steps are orthogonal and cost nothing; the
// estimate min(|dx|, |dy|) makes the search line up with the end cell before
// closing in. Fully deterministic; its buffers are fixed arrays of the board's
// size, so a search allocates nothing but the path it returns.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "enemies/Location.h"
#include "enemies/MyPathNode.h"

namespace sh {

class MySolver {
 public:
  // The largest grid: the board.
  static constexpr int32_t kMaxCells = 100;

  // An open grid of `width` x `height` cells (no grid at all when larger than kMaxCells).
  MySolver(int32_t width, int32_t height);
  // `grid[x][y]`; every column must have the same height.
  explicit MySolver(const std::vector<std::vector<MyPathNode>>& grid);

  void SetWall(int32_t x, int32_t y, bool wall) { walls_[Index(Location{x, y})] = wall; }

  // The cells from start to end, both included; empty when the end cannot be reached (or either
  // cell lies off the grid). The start cell itself is never tested for walls.
  std::vector<Location> Search(Location start, Location end) const;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  bool InGrid(Location c) const { return c.x >= 0 && c.x < width_ && c.y >= 0 && c.y < height_; }
  size_t Index(Location c) const {
    return static_cast<size_t>(c.x) * static_cast<size_t>(height_) + static_cast<size_t>(c.y);
  }

  std::array<bool, kMaxCells> walls_{};
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace sh
