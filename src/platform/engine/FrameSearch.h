#pragma once
// Finding the frame at which a timed thing happens, with the very test the clock, the tweens
// and the pool make each frame, so that frames skipped as quiet end where stepping ends.

#include <cstdint>

namespace sh {

// The first frame in [lo, limit) at which `holds` (true from some frame on) is true, or
// `limit`. `estimate` is where to start looking; only a few frames around it are tested.
template <class Holds>
uint64_t FirstFrameWhere(uint64_t lo, uint64_t limit, double estimate, Holds holds) {
  if (lo >= limit) return limit;
  uint64_t f = lo;
  if (estimate >= static_cast<double>(limit))
    f = limit;
  else if (estimate > static_cast<double>(lo))
    f = static_cast<uint64_t>(estimate);
  while (f > lo && holds(f - 1)) --f;
  while (f < limit && !holds(f)) ++f;
  return f;
}

}  // namespace sh
