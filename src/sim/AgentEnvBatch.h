#pragma once
// Many agent boards stepped together on worker threads. Each board lives on one thread for
// its whole life (a game reaches its engine through per-thread instances), and a board whose
// run ends starts the next run at once, its last observation kept aside.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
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

  // Boards stepped one by one, each as soon as its action is sent, and taken back in the order
  // they finish: a thread that the machine holds up holds up its own boards only, not a whole
  // step. Send: one action for each of `count` boards, none of them still in flight (refused
  // whole, changing nothing, if one is, or an action is not legal). Recv: waits until `count`
  // boards (at most those in flight) are back and writes their numbers in the order they
  // finished; their rows of the arrays are then written as Step writes them. Returns how many,
  // or -1 with `error` when one of them failed. Step and Reset wait for no board: they are
  // refused while boards are in flight.
  bool Send(const int32_t* boards, const int32_t* actions, int count, std::string& error);
  int Recv(int count, int32_t* boards, std::string& error);
  int InFlight() const { return inFlightCount_; }

  // The board's run as a replay file's text (empty for a board in flight).
  std::string ReplayText(int board) const;
  // Why board `board`'s run broke down at the last step (AgentEnv::Fault); empty if it did not.
  // (Empty for a board in flight.)
  const std::string& Fault(int board) const;

 private:
  using Job = std::function<void(int board, std::string& error)>;
  // Runs `job` for every board on the board's own thread; the first error wins.
  bool RunOnAll(const Job& job, std::string& error);
  void Work(int thread);
  void StepQueued(int thread);
  // Arrays bound and no board out: what a whole-batch reset or step needs.
  bool ReadyForWholeBatch(std::string& error) const;
  bool CheckAction(int board, int32_t action, std::string& error) const;
  void StepBoard(int board, int32_t action, std::string& error);
  void Write(int board);
  // Thread t owns boards First(t) to First(t + 1) - 1.
  int First(int thread) const;
  int ThreadOf(int board) const;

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
  // Boards sent on their own: the action each was sent with, which are out (the caller's
  // side), each thread's queue of them and its count (read without the lock), and those back.
  std::vector<int32_t> sent_;
  std::vector<bool> inFlight_;
  int inFlightCount_ = 0;
  std::vector<std::deque<int>> lanes_;  // under mutex_
  std::unique_ptr<std::atomic<int>[]> queued_;
  std::deque<int> finished_;  // under mutex_
  std::atomic<int> finishedCount_{0};
  std::vector<std::thread> workers_;
};

}  // namespace sh
