#pragma once
// The pooled floaters that rise over the board: the chain meter's blood drop
// and chain badge, and the text floater. Each plays its motion once and
// returns itself to the pool.

#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

class BloodFloaterController : public Component {
 public:
  SpriteRenderer* sprite = nullptr;
  Routine CoFloat();
};

class ChainScoreFloaterController : public Component {
 public:
  SpriteRenderer* sprite = nullptr;
  TextLabel* text = nullptr;
  Routine CoFloat(int chainedKills);
};

class FloaterController : public Component {
 public:
  TextLabel* text = nullptr;
  Routine CoFloat(std::string shown);
};

// Draw order of every floater: above the whole board.
inline constexpr int kFloaterOrder = 99;

}  // namespace sh
