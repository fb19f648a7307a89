#pragma once
// The routine scheduler and the virtual game clock.
//
// Each frame advances the clock by a fixed step and resumes, in start order,
// every running routine whose innermost wait is satisfied. Routines belong to a
// RoutineOwner; stopping or destroying the owner ends them. Frames of stopped
// routines and objects handed to DeferDelete are freed only between routine
// resumes, so a routine may safely despawn the very unit it is animating.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"

namespace sh {

class RoutineOwner;

// Identifies a started routine; stays valid (and reports not running) after it ends.
struct RoutineRef {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineRef&) const = default;
};

class Scheduler {
 public:
  static constexpr double kFrameStep = 1.0 / 60.0;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The scheduler that routine waits read their clock from.
  static Scheduler& Current();
  static bool HasCurrent();
  void MakeCurrent();  // see Engine::MakeCurrent

  double Time() const { return time_; }
  double DeltaTime() const { return deltaTime_; }
  uint64_t Frame() const { return frame_; }

  // Advances the clock one frame of `dt` seconds and resumes ready routines.
  void Tick(double dt = kFrameStep);
  // The first frame after this one in which some routine would resume (frames of `dt`), or
  // `limit`. Evaluates the conditions of WaitUntil: they must only read, as Tick's calls do.
  uint64_t NextReadyFrame(double dt, uint64_t limit) const;
  // Moves the clock on to `frame` without resuming anything: for frames known to resume none.
  void JumpTo(uint64_t frame, double dt = kFrameStep);

  RoutineRef Start(RoutineOwner* owner, Routine routine);
  void Stop(RoutineRef ref);
  void StopOwner(const RoutineOwner* owner);
  bool IsRunning(RoutineRef ref) const;
  size_t RunningCount() const;
  size_t RunningCount(const RoutineOwner* owner) const;

  // Frees `object` at the next safe point (after the current routine resumes).
  template <class T>
  void DeferDelete(std::unique_ptr<T> object) {
    if (!object) return;
    graveyard_.emplace_back(object.release(), [](void* p) { delete static_cast<T*>(p); });
  }

  // Frees stopped routine frames and deferred objects. Tick calls it at the end of
  // every frame; call it only from the main loop, never from inside a routine.
  void Sweep() {
    if (depth_ == 0 && (dirty_ || !graveyard_.empty())) SweepNow();
  }

  // Destroys every routine frame now (used when the whole engine shuts down).
  void Clear();

 private:
  struct Entry {
    uint64_t id = 0;
    const RoutineOwner* owner = nullptr;
    RoutineHandle handle;
    bool stopped = false;
  };

  bool IsReady(const RoutinePromise& p) const;
  void SweepNow();
  static RoutineHandle Leaf(RoutineHandle root);

  double time_ = 0.0;
  double deltaTime_ = 0.0;
  uint64_t frame_ = 0;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // routine resumes on the stack
  // Some entry may be stopped or finished: most frames end none, and Sweep need not look.
  bool dirty_ = false;
  std::vector<Entry> entries_;
  std::vector<std::shared_ptr<void>> graveyard_;
};

// Base of everything that runs routines: components and controllers.
class RoutineOwner {
 public:
  RoutineOwner() = default;
  virtual ~RoutineOwner();
  RoutineOwner(const RoutineOwner&) = delete;
  RoutineOwner& operator=(const RoutineOwner&) = delete;

  RoutineRef StartCoroutine(Routine routine);
  void StopCoroutine(RoutineRef ref);
  void StopAllCoroutines();
  bool IsRunning(RoutineRef ref) const;

  // A retired owner starts nothing new: routines handed to it end at once.
  void Retire();
  bool IsRetired() const { return retired_; }

 private:
  bool retired_ = false;
  // Set once a routine is handed to the scheduler, cleared when all are stopped: most owners
  // (tiles, units between actions) have none, and stopping them must not search the scheduler.
  bool scheduled_ = false;
};

}  // namespace sh
