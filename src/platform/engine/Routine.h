#pragma once
// Routines: eager C++20 coroutines resumed once per frame by the Scheduler.
//
// Calling a routine function runs its body at once until the first wait, as
// game code expects ("start runs to the first wait"). The returned Routine owns
// the frame; hand it to RoutineOwner::StartCoroutine to keep it running, or
// co_await it from another routine to run it as a child and resume when it ends.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace sh {

class Routine;
struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

enum class WaitKind : uint8_t { None, Seconds, Frame, Until, Child };

struct RoutinePromise {
  WaitKind waitKind = WaitKind::None;
  uint64_t waitFrame = 0;                // frame in which the wait was issued
  double waitTarget = 0.0;               // game time for WaitKind::Seconds
  std::function<bool()> waitCondition;   // WaitKind::Until: resume when it returns true
  RoutineHandle child;                   // WaitKind::Child: the routine being awaited
  std::coroutine_handle<> continuation;  // the parent awaiting this routine, if any

  Routine get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(RoutineHandle h) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept;
};

// Move-only owner of a routine frame. Destroying it destroys the frame.
class [[nodiscard]] Routine {
 public:
  using promise_type = RoutinePromise;

  Routine() = default;
  explicit Routine(RoutineHandle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  RoutineHandle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child: the parent resumes when it ends.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  friend struct ChildAwaiter;
  void Reset() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }
  RoutineHandle handle_;
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return child.Done(); }
  void await_suspend(RoutineHandle parent) noexcept;
  void await_resume() noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
  return ChildAwaiter{std::move(*this)};
}

inline Routine RoutinePromise::get_return_object() {
  return Routine(RoutineHandle::from_promise(*this));
}

// Waits. Use as `co_await Wait(0.25);`, `co_await NextFrame();`,
// `co_await WaitUntil(cond);` (name the condition first: `auto idle = [&] {...};`).
struct WaitSecondsAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const noexcept;
  void await_resume() const noexcept {}
};

// Tested at once, then once per frame until it holds.
struct WaitUntilAwaiter {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(RoutineHandle h);
  void await_resume() const noexcept {}
};

inline WaitSecondsAwaiter Wait(double seconds) { return WaitSecondsAwaiter{seconds}; }
inline NextFrameAwaiter NextFrame() { return {}; }
inline WaitUntilAwaiter WaitUntil(std::function<bool()> condition) {
  return WaitUntilAwaiter{std::move(condition)};
}
inline WaitUntilAwaiter WaitWhile(std::function<bool()> condition) {
  return WaitUntilAwaiter{[c = std::move(condition)] { return !c(); }};
}

}  // namespace sh
