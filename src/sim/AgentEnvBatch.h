#pragma once
// Many agent boards stepped together on worker threads. Each board lives on one thread for
// its whole life (a game reaches its engine through per-thread instances), and a board whose
// run ends starts the next run at once, its last observation kept aside.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/AgentEnv.h"

namespace sh {

class AgentEnvBatch {
 public:
  // Caller-owned arrays, each with one row per board: observation, mask, step results, and
  // the observation a board ended on (written only in the rows of boards that ended).
  struct Buffers {
    uint8_t* board = nullptr;
    int32_t* stats = nullptr;
    bool* mask = nullptr;
    double* reward = nullptr;
    bool* terminated = nullptr;
    bool* truncated = nullptr;
    uint8_t* finalBoard = nullptr;
    int32_t* finalStats = nullptr;
  };

  // `threads` 0: one per core, never more than boards.
  AgentEnvBatch(int boards, const AgentEnvOptions& options, int threads = 0);
  ~AgentEnvBatch();
  AgentEnvBatch(const AgentEnvBatch&) = delete;
  AgentEnvBatch& operator=(const AgentEnvBatch&) = delete;

  int Size() const { return static_cast<int>(envs_.size()); }
  int Threads() const { return threads_; }
  void Bind(const Buffers& buffers) { out_ = buffers; }

  // Board i starts on engine seed `seed + i`; each later run of it on the seed `Size()` above
  // its last, so that no two runs of the batch share a seed.
  bool Reset(uint64_t seed, std::string& error);
  // One action per board. An illegal action refuses the whole step before any board plays.
  bool Step(const int32_t* actions, std::string& error);

  std::string ReplayText(int board) const;
  // Why board `board`'s run broke down at the last step (AgentEnv::Fault); empty if it did not.
  const std::string& Fault(int board) const { return faults_[static_cast<size_t>(board)]; }

 private:
  using Job = std::function<void(int board, std::string& error)>;
  // Runs `job` for every board on the board's own thread; the first error wins.
  bool RunOnAll(const Job& job, std::string& error);
  void Work(int thread);
  void Write(int board);

  AgentEnvOptions options_;
  int threads_ = 1;                              // fixed before the workers start: they read it
  std::vector<std::unique_ptr<AgentEnv>> envs_;  // made and destroyed on their threads
  std::vector<uint64_t> nextSeed_;
  Buffers out_;

  // A step hands work out and takes it back far faster than a thread falls asleep and wakes:
  // both sides spin a little on these before they wait on the condition variables.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const Job* job_ = nullptr;  // written before generation_ moves on
  std::atomic<uint64_t> generation_{0};
  std::atomic<int> busy_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::string> errors_;  // per board, of the last job
  std::vector<std::string> faults_;  // per board, of the last step
  std::vector<std::thread> workers_;
};

}  // namespace sh
