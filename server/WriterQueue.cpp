/*
 * Passes the lock straight from holder to holder in arrival order, with mutex_ guarding all the
 * state.
 */
#include "server/WriterQueue.h"

namespace sh::server {

void WriterQueue::lock() {
  std::unique_lock guard(mutex_);
  if (!held_ && waiting_.empty()) {
    held_ = true;
    return;
  }
  Waiter self;
  waiting_.push_back(&self);
  self.wake.wait(guard, [&] { return self.turn; });
  // The lock was handed over still held.
}

void WriterQueue::unlock() {
  std::lock_guard guard(mutex_);
  if (waiting_.empty()) {
    held_ = false;
    return;
  }
  Waiter* next = waiting_.front();
  waiting_.pop_front();
  next->turn = true;
  // Notified under mutex_, so the waiter cannot wake, return and destroy this stack-held Waiter
  // too early.
  next->wake.notify_one();
}

size_t WriterQueue::Waiting() const {
  std::lock_guard guard(mutex_);
  return waiting_.size();
}

}  // namespace sh::server
