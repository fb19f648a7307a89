/*
 * Makes the viewer's board states by playing a replay in a child process, once for requests that
 * arrive together. The first request for a run registers a flight, plays and stores the result;
 * later ones wait on that flight and copy its outcome, failure included.
 */
#include "server/RunPlayback.h"

#include "server/ChildProcess.h"

namespace sh::server {

RunPlayback::RunPlayback(std::string program, std::chrono::milliseconds timeLimit)
    : program_(std::move(program)), timeLimit_(timeLimit) {}

int64_t RunPlayback::started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

std::string RunPlayback::Steps(int64_t id, const std::string& replay, const Store& store,
                               std::string& reason) {
  std::unique_lock lock(mutex_);
  if (auto found = flights_.find(id); found != flights_.end()) {
    // A pointer of its own keeps the flight alive after the playing request has erased it from the
    // map.
    const std::shared_ptr<Flight> flight = found->second;
    finished_.wait(lock, [&] { return flight->done; });
    reason = flight->reason;
    return flight->steps;
  }
  auto flight = std::make_shared<Flight>();
  flights_[id] = flight;
  ++started_;
  // Registered before the lock is released, so a second request cannot start the same playback.
  // Playing without the lock leaves other requests free to look up flights.
  lock.unlock();

  std::string why;
  std::string steps = Play(replay, why);
  if (!steps.empty()) store(id, steps);

  lock.lock();
  flight->steps = steps;
  flight->reason = why;
  flight->done = true;
  // Later requests find the states in the database (or try again after a failure).
  flights_.erase(id);
  finished_.notify_all();
  reason = why;
  return steps;
}

std::string RunPlayback::Play(const std::string& replay, std::string& reason) {
  // Making the states plays every turn twice over; it gets a longer limit than checking.
  const auto limit = timeLimit_ * 4;
  std::unique_lock slot(slot_, std::defer_lock);
  // The limit applies to the wait and again to the playing: with 5000 ms for a check, each may
  // take 20 seconds.
  if (!slot.try_lock_for(limit)) {
    reason = "no replay player free";
    return "";
  }
  std::string steps;
  const ChildEnded ended = RunChild(program_, {"run-steps", std::to_string(limit.count())}, limit,
                                    replay, 64 * 1024 * 1024, steps);
  if (ended != ChildEnded::answered || steps.empty() || steps.front() != '[') {
    reason = ended == ChildEnded::timedOut ? "the replay took too long"
                                           : "the replay could not be played";
    return "";
  }
  return steps;
}

}  // namespace sh::server
