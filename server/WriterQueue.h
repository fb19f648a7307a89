#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

namespace sh::server {

// A lock handed on in the order it was asked for. Under a stream of uploads a plain mutex lets
// some writers wait far longer than others; here nobody waits for more than the queue ahead,
// and each release wakes only the next writer.
class WriterQueue {
 public:
  void lock();
  void unlock();
  // Writers queued behind the holder.
  size_t Waiting() const;

 private:
  struct Waiter {
    std::condition_variable wake;
    bool turn = false;
  };
  mutable std::mutex mutex_;
  bool held_ = false;
  std::deque<Waiter*> waiting_;
};

}  // namespace sh::server
