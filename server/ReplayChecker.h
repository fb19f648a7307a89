#pragma once
// Plays an uploaded replay (a daily's or a leaderboard score's) in a child process
// (shieldhook-server check-replay) and says whether it reproduces the claimed result. A child can
// be killed at the time limit and cannot touch the server's memory, whatever the replay holds.

#include <chrono>
#include <semaphore>
#include <string>
#include <vector>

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
  // The same for a services leaderboard's score: a run of that board's mode reproducing `value`.
  Verification CheckScore(const std::string& replay, const std::string& board, int64_t value,
                          std::string& reason, std::chrono::milliseconds wait);

 private:
  Verification Run(std::vector<std::string> args, const std::string& replay, std::string& reason,
                   bool& abandoned, std::chrono::milliseconds wait);

  std::string program_;
  std::chrono::milliseconds timeLimit_;
  std::counting_semaphore<kMaxRunning> slots_{kMaxRunning};
};

}  // namespace sh::server
