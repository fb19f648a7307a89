#pragma once
// Plays an uploaded daily replay in a child process (shieldhook-server check-replay) and says
// whether it reproduces the claimed result. A child can be killed at the time limit and cannot
// touch the server's memory, whatever the replay holds.

#include <chrono>
#include <semaphore>
#include <string>

#include "server/Storage.h"

namespace sh::server {

class ReplayChecker {
 public:
  static constexpr int kMaxRunning = 4;

  ReplayChecker(std::string program, std::chrono::milliseconds timeLimit);
  // verified or suspect, with `reason` for a suspect one (`abandoned`: the replay gives the run
  // up); none when no checker could be started within `wait` (the server is busy). The process
  // must ignore SIGPIPE (Server::Start sees to it).
  Verification Check(const std::string& replay, const DailyEntry& claim, std::string& reason,
                     bool& abandoned, std::chrono::milliseconds wait);

 private:
  std::string program_;
  std::chrono::milliseconds timeLimit_;
  std::counting_semaphore<kMaxRunning> slots_{kMaxRunning};
};

}  // namespace sh::server
