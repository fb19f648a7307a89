/*
 * Runs coroutines against a frame-counted clock. An awaiter records on the suspended routine's
 * promise what it waits for, and Tick later walks from each root entry to its innermost child,
 * tests that wait and resumes it. Stopping only marks an entry; the frame stays allocated until
 * SweepNow runs with depth_ at 0, which is what lets a routine stop itself or its owner while it
 * is executing. NextReadyFrame and JumpTo let a caller skip frames in which nothing would resume,
 * and must agree with Tick's arithmetic.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/CurrentInstance.h"
#include "platform/engine/FrameSearch.h"
#include "platform/engine/Log.h"

namespace sh {

namespace {
// Absorbs rounding: frame * dt may land a hair below a target computed as Time() + seconds, which
// would cost the routine one extra frame.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// --- awaiters -----------------------------------------------------------------

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineHandle h) noexcept {
  auto& p = h.promise();
  p.waitKind = WaitKind::None;
  // Returning the parent's handle transfers control straight to it, so the parent goes on in the
  // same frame its child ends. A root has no continuation, and the no-op handle returns control to
  // Tick.
  if (p.continuation) return std::exchange(p.continuation, {});
  return std::noop_coroutine();
}

// The exception ends here: the routine then reaches its final suspend, so a parent waiting on it
// resumes as if the child had ended normally.
void RoutinePromise::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("Error: {0}", e.what());
  } catch (...) {
    Log::Error("Error: {0}", "unknown exception in routine");
  }
}

// Nothing is resumed here. The child already holds its own wait, which Leaf finds through `child`;
// the parent wakes only through the continuation.
void Routine::ChildAwaiter::await_suspend(RoutineHandle parent) noexcept {
  auto& pp = parent.promise();
  RoutineHandle h = child.handle_;
  pp.waitKind = WaitKind::Child;
  pp.child = h;
  h.promise().continuation = parent;
}

void WaitSecondsAwaiter::await_suspend(RoutineHandle h) const noexcept {
  auto& p = h.promise();
  Scheduler& s = Scheduler::Current();
  p.waitKind = WaitKind::Seconds;
  p.waitFrame = s.Frame();
  // Waiting 0.5 s at frame 60 with steps of 1/60 sets the target to 1.5, which frame 90 reaches. A
  // wait of 0 still takes until the next frame, because of waitFrame.
  p.waitTarget = s.Time() + seconds;
}

void NextFrameAwaiter::await_suspend(RoutineHandle h) const noexcept {
  auto& p = h.promise();
  p.waitKind = WaitKind::Frame;
  p.waitFrame = Scheduler::Current().Frame();
}

void WaitUntilAwaiter::await_suspend(RoutineHandle h) {
  auto& p = h.promise();
  p.waitKind = WaitKind::Until;
  p.waitFrame = Scheduler::Current().Frame();
  p.waitCondition = std::move(condition);
}

// --- scheduler ----------------------------------------------------------------

Scheduler::Scheduler() { CurrentInstance<Scheduler>::Add(this); }

Scheduler::~Scheduler() {
  Clear();
  CurrentInstance<Scheduler>::Remove(this);
}

Scheduler& Scheduler::Current() { return *CurrentInstance<Scheduler>::Get(); }
bool Scheduler::HasCurrent() { return CurrentInstance<Scheduler>::Get() != nullptr; }
void Scheduler::MakeCurrent() { CurrentInstance<Scheduler>::Set(this); }

RoutineHandle Scheduler::Leaf(RoutineHandle root) {
  RoutineHandle h = root;
  while (h.promise().waitKind == WaitKind::Child && h.promise().child) h = h.promise().child;
  return h;
}

inline bool Scheduler::IsReady(const RoutinePromise& p) const {
  if (p.waitFrame >= frame_) return false;  // never resume in the frame the wait began
  switch (p.waitKind) {
    case WaitKind::Seconds:
      return time_ + kTimeEpsilon >= p.waitTarget;
    case WaitKind::Frame:
      return true;
    case WaitKind::Until:
      return !p.waitCondition || p.waitCondition();
    case WaitKind::None:
    case WaitKind::Child:
      return false;
  }
  return false;
}

void Scheduler::Tick(double dt) {
  ++frame_;
  deltaTime_ = dt;
  time_ = static_cast<double>(frame_) * dt;  // no drift from summing steps
  // Entries started during this frame are visited too; their waits are not ready yet.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].stopped) continue;
    RoutineHandle root = entries_[i].handle;
    if (root.done()) continue;
    RoutineHandle leaf = Leaf(root);
    auto& p = leaf.promise();
    if (!IsReady(p)) continue;
    // The old wait is cleared before the resume, since the routine records its next one while it
    // runs. `p` must not be read after that.
    p.waitKind = WaitKind::None;
    p.waitCondition = nullptr;
    ++depth_;
    leaf.resume();
    --depth_;
    // Only a resume ends a routine; the vector may have grown, so index it again.
    if (entries_[i].handle.done()) dirty_ = true;
  }
  Sweep();
}

uint64_t Scheduler::NextReadyFrame(double dt, uint64_t limit) const {
  uint64_t next = limit;
  for (const Entry& e : entries_) {
    if (next <= frame_ + 1) break;
    if (e.stopped || e.handle.done()) continue;
    const RoutinePromise& p = Leaf(e.handle).promise();
    const uint64_t lo = std::max(frame_, p.waitFrame) + 1;  // never the frame the wait began
    switch (p.waitKind) {
      case WaitKind::Frame:
        next = std::min(next, lo);
        break;
      case WaitKind::Until:
        // False now, it stays false until something resumes or a callback runs.
        if (!p.waitCondition || p.waitCondition()) next = std::min(next, lo);
        break;
      case WaitKind::Seconds: {
        const double target = p.waitTarget;
        // The lambda repeats the clock formula of Tick and the test of IsReady exactly, so the
        // predicted frame is the one that really resumes the routine. The quotient is the same
        // condition solved for the frame number.
        next = FirstFrameWhere(lo, next, (target - kTimeEpsilon) / dt, [&](uint64_t f) {
          return static_cast<double>(f) * dt + kTimeEpsilon >= target;
        });
        break;
      }
      case WaitKind::None:
      case WaitKind::Child:
        break;
    }
  }
  return next;
}

// Tick increments the frame before it looks at the waits, so to have frame 90 resume its routines,
// jump to 89 and then tick.
void Scheduler::JumpTo(uint64_t frame, double dt) {
  frame_ = frame;
  deltaTime_ = dt;
  time_ = static_cast<double>(frame_) * dt;
}

RoutineRef Scheduler::Start(RoutineOwner* owner, Routine routine) {
  if (routine.Done()) return RoutineRef{};  // finished before its first wait
  // From here the entry owns the coroutine frame, and SweepNow destroys it.
  RoutineHandle h = routine.Release();
  uint64_t id = nextId_++;
  entries_.push_back(Entry{id, owner, h, false});
  return RoutineRef{id};
}

// A routine that stops itself runs on to its next suspension. IsRunning reports false from this
// call on, even though the frame still exists.
void Scheduler::Stop(RoutineRef ref) {
  for (auto& e : entries_)
    if (e.id == ref.id) {
      e.stopped = true;
      dirty_ = true;
    }
}

void Scheduler::StopOwner(const RoutineOwner* owner) {
  for (auto& e : entries_)
    if (e.owner == owner) {
      e.stopped = true;
      dirty_ = true;
    }
}

bool Scheduler::IsRunning(RoutineRef ref) const {
  if (!ref) return false;
  for (const auto& e : entries_)
    if (e.id == ref.id) return !e.stopped && !e.handle.done();
  return false;
}

size_t Scheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    return !e.stopped && !e.handle.done();
  }));
}

size_t Scheduler::RunningCount(const RoutineOwner* owner) const {
  return static_cast<size_t>(std::count_if(
      entries_.begin(), entries_.end(),
      [owner](const Entry& e) { return e.owner == owner && !e.stopped && !e.handle.done(); }));
}

void Scheduler::SweepNow() {
  // Destroying a frame can run destructors that stop or start routines: loop until stable.
  while (dirty_) {
    dirty_ = false;
    // Dead handles leave entries_ before any is destroyed, because destructors may call Start or
    // Stop and change the vector. The stable partition keeps the survivors in start order.
    std::vector<RoutineHandle> dead;
    auto keep = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) {
      return !e.stopped && !e.handle.done();
    });
    for (auto it = keep; it != entries_.end(); ++it) dead.push_back(it->handle);
    entries_.erase(keep, entries_.end());
    if (dead.empty()) break;
    ++depth_;
    for (RoutineHandle h : dead) h.destroy();
    --depth_;
  }
  while (!graveyard_.empty()) {
    // Destructors may defer further objects, so the batch is moved out first and the loop takes
    // the new ones next. Routines they stop leave dirty_ set for the next Sweep.
    auto objects = std::move(graveyard_);
    graveyard_.clear();
    ++depth_;
    objects.clear();
    --depth_;
  }
}

void Scheduler::Clear() {
  for (auto& e : entries_) e.stopped = true;
  dirty_ = true;
  int saved = depth_;
  // Sweep does nothing while depth_ is above 0, so it is lowered for this call and restored to
  // keep the callers' decrements balanced.
  depth_ = 0;
  Sweep();
  depth_ = saved;
}

// --- owner --------------------------------------------------------------------

RoutineOwner::~RoutineOwner() { StopAllCoroutines(); }

RoutineRef RoutineOwner::StartCoroutine(Routine routine) {
  if (retired_ || !Scheduler::HasCurrent()) return RoutineRef{};  // frame freed with `routine`
  RoutineRef ref = Scheduler::Current().Start(this, std::move(routine));
  if (ref) scheduled_ = true;
  return ref;
}

void RoutineOwner::StopCoroutine(RoutineRef ref) {
  if (ref && Scheduler::HasCurrent()) Scheduler::Current().Stop(ref);
}

void RoutineOwner::StopAllCoroutines() {
  if (!scheduled_ || !Scheduler::HasCurrent()) return;
  Scheduler::Current().StopOwner(this);
  scheduled_ = false;
}

bool RoutineOwner::IsRunning(RoutineRef ref) const {
  return Scheduler::HasCurrent() && Scheduler::Current().IsRunning(ref);
}

void RoutineOwner::Retire() {
  // Set before stopping, so that StartCoroutine already refuses new routines.
  retired_ = true;
  StopAllCoroutines();
}

}  // namespace sh
