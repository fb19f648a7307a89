#pragma once
// One cell of the path grid, as the moving unit sees it.

#include <cstdint>

namespace sh {

struct MyPathNode {
  int32_t X = 0;
  int32_t Y = 0;
  bool IsWall = true;

  bool IsWalkable() const { return !IsWall; }
};

}  // namespace sh
