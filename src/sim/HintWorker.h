#pragma once
// Thinks up a hint off the game thread: the board in play is captured on the game thread, then a
// thread of its own opens it on a copy and lets the bot look two turns ahead. The frame only
// polls for the answer.

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "sim/Replay.h"

namespace sh {

class Engine;
class GameController;

class HintWorker {
 public:
  HintWorker() = default;
  ~HintWorker();
  HintWorker(const HintWorker&) = delete;
  HintWorker& operator=(const HintWorker&) = delete;

  // Starts thinking about `live` (at a hero turn, on `liveEngine`); false while still thinking
  // about another board or when this one cannot be copied.
  bool Start(GameController& live, const Engine& liveEngine, int plies = 2);
  bool Thinking() const { return thread_.joinable() && !done_; }
  // The bot's action once the thinking is over, given once; nothing while it still thinks or
  // when the board offered nothing.
  std::optional<ReplayStep> Take();

 private:
  struct Job;
  std::thread thread_;
  std::atomic<bool> done_ = false;
  std::optional<ReplayStep> answer_;
};

}  // namespace sh
