#pragma once
// Plays a verified run's replay once, in a child (shieldhook-server run-steps), to make the board
// states the web viewer shows. One playback at a time, in a slot of its own so the viewer never
// takes an upload check's place; several first requests for one run wait for the one playback.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace sh::server {

class RunPlayback {
 public:
  // Keeps the made states (in the database) before the waiting requests are answered.
  using Store = std::function<void(int64_t run, const std::string& steps)>;

  RunPlayback(std::string program, std::chrono::milliseconds timeLimit);
  // The board states of run `id` (a JSON array), made by playing `replay` and handed to `store`;
  // empty with `reason` set when that fails or the slot stays taken past the time limit.
  std::string Steps(int64_t id, const std::string& replay, const Store& store, std::string& reason);
  // Playbacks started so far (each run's first request starts one).
  int64_t started() const;

 private:
  struct Flight {
    bool done = false;
    std::string steps;
    std::string reason;
  };
  std::string Play(const std::string& replay, std::string& reason);

  std::string program_;
  std::chrono::milliseconds timeLimit_;
  std::timed_mutex slot_;
  mutable std::mutex mutex_;
  std::condition_variable finished_;
  std::map<int64_t, std::shared_ptr<Flight>> flights_;
  int64_t started_ = 0;
};

}  // namespace sh::server
