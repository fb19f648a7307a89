#pragma once
// A grid cell: the answer of every movement choice and the unit of a path.

#include <cstdint>

namespace sh {

struct Location {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Location&) const = default;
};

}  // namespace sh
