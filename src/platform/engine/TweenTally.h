#pragma once
// The running tweens of one target, kept on the target itself: a board asks of up to a
// hundred tiles at once whether their tint is still fading, and a lookup by address on
// every tween start and end cost more than the fades.

#include <cstdint>

namespace sh {

class TweenTally {
 private:
  friend class Tweener;
  // Which tweener (and which of its lives: clearing starts a new one) `running` counts for;
  // a count left from an earlier life reads as none.
  uint64_t life = 0;
  uint32_t running = 0;
};

}  // namespace sh
