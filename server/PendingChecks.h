#pragma once
// Replays (of daily runs and of leaderboard scores) that found no free checker when they were
// uploaded, checked in the background, oldest first. The queue is in the database, so a restart
// picks up where it stopped and several servers on one database share it.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/ReplayChecker.h"
#include "server/Storage.h"

namespace sh::server {

class PendingChecks {
 public:
  PendingChecks(Storage& storage, ReplayChecker& checker, std::chrono::milliseconds retry);
  ~PendingChecks();
  PendingChecks(const PendingChecks&) = delete;
  PendingChecks& operator=(const PendingChecks&) = delete;

  // A new entry waits: look now rather than at the next round.
  void Wake();

 private:
  void Loop();
  // Each checks its batch, several at once; false once stopped.
  bool CheckRuns(const std::vector<DailyRun>& runs);
  bool CheckScores(const std::vector<ScoreCheck>& scores);
  // Calls `check` for 0 .. count-1 on up to ReplayChecker::kMaxRunning threads; `check` answers
  // false when no checker was free, and then no more are started and this rests. False once
  // stopped.
  bool CheckAll(size_t count, const std::function<bool(size_t)>& check);
  bool Stopping();
  // Waits up to `time` or until woken or stopped; false once stopped.
  bool Rest(std::chrono::milliseconds time);

  Storage& storage_;
  ReplayChecker& checker_;
  std::chrono::milliseconds retry_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace sh::server
