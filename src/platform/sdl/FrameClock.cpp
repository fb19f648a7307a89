#include "platform/sdl/FrameClock.h"

#include <algorithm>

namespace sh {

bool FrameClock::SetSpeed(int speed) {
  if (speed != 1 && speed != 2 && speed != 4) return false;
  speed_ = speed;
  return true;
}

int FrameClock::Advance(double realSeconds) {
  if (realSeconds > 0.0) accumulator_ += std::min(realSeconds, kMaxCatchUp);
  // A hair of slack so that exact 1/60 s frames never drop a step to rounding.
  int steps = 0;
  while (accumulator_ + 1e-9 >= kStep) {
    accumulator_ -= kStep;
    ++steps;
  }
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  return steps * EffectiveSpeed();
}

}  // namespace sh
