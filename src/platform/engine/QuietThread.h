#pragma once
// While one lives, the lines this thread logs below errors are dropped: work a thread does for
// the game (a replay looked through) says nothing the game's own log would not.

namespace sh {

class QuietThread {
 public:
  QuietThread();
  ~QuietThread();
  QuietThread(const QuietThread&) = delete;
  QuietThread& operator=(const QuietThread&) = delete;

 private:
  bool before_;
};

}  // namespace sh
