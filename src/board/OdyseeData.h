#pragma once
// One odyssee day: its number, hearts and kill-chain goal.

#include <cstdint>

namespace sh {

struct OdyseeData {
  int32_t day = 1;
  int32_t health = 3;
  int32_t goal = 1;
};

}  // namespace sh
