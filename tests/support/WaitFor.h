#pragma once
// Waits for something another thread or process makes true, up to a deadline: never a fixed
// sleep that hopes it has happened. A frame loop waits with Engine::RunUntil instead.

#include <chrono>
#include <thread>

namespace sh::test {

// True once `done()` holds; false when it still does not after `limit`.
template <class F>
bool WaitFor(F done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace sh::test
