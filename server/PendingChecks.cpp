/*
 * Works through the queue of unchecked replays on a thread that lives as long as the object. Each
 * round reads a batch of daily runs and a batch of scores, plays them through the checker on a few
 * threads and writes the verdicts to the storage. The flags for waking and stopping are shared
 * with the callers under one mutex.
 */
#include "server/PendingChecks.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/Log.h"

namespace sh::server {
namespace {
// With nothing queued the database is looked at now and then: another server on it may queue.
constexpr std::chrono::seconds kIdleRound{10};
constexpr int kBatch = 16;
}  // namespace

// The thread starts inside the initializer list and uses the other members at once, so thread_ has
// to stay the last member declared.
PendingChecks::PendingChecks(Storage& storage, ReplayChecker& checker,
                             std::chrono::milliseconds retry)
    : storage_(storage), checker_(checker), retry_(retry), thread_([this] { Loop(); }) {}

// The join waits for checks already under way, so the storage and the checker must outlive this
// object.
PendingChecks::~PendingChecks() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void PendingChecks::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wake_.notify_all();
}

bool PendingChecks::Rest(std::chrono::milliseconds time) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, time, [this] { return woken_ || stopping_; });
  // A wake that comes while a batch is being checked stays set until here, so the next rest ends
  // at once and the new entry is not left for a whole idle round.
  woken_ = false;
  return !stopping_;
}

void PendingChecks::Loop() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    std::vector<DailyRun> runs;
    std::vector<ScoreCheck> scores;
    try {
      runs = storage_.PendingRuns(kBatch);
      scores = storage_.PendingScoreChecks(kBatch);
    } catch (const StorageError& e) {
      Log::Error("Cannot read the pending replays: {0}", e.what());
    }
    // A failed read of the runs also arrives here with both lists empty, so the database is asked
    // again after the idle round and not in a tight loop.
    if (runs.empty() && scores.empty()) {
      if (!Rest(kIdleRound)) return;
      continue;
    }
    if (!CheckRuns(runs) || !CheckScores(scores)) return;
  }
}

bool PendingChecks::Stopping() {
  std::lock_guard lock(mutex_);
  return stopping_;
}

bool PendingChecks::CheckAll(size_t count, const std::function<bool(size_t)>& check) {
  // As many at once as there are checkers: a queue that grew while every checker was busy
  // drains as fast as uploads are checked when they come.
  std::atomic<size_t> next = 0;
  std::atomic<bool> busy = false;
  auto work = [&] {
    // Each thread takes the next free index, so no entry is checked twice in a batch. Once one
    // check finds no free checker the others finish theirs and take no more.
    for (size_t i = 0; !busy && !Stopping() && (i = next++) < count;)
      if (!check(i)) busy = true;
  };
  std::vector<std::thread> helpers;
  // Counts from 1 because the calling thread works too: 16 entries with 4 checkers start 3
  // helpers, and a single entry starts none.
  for (size_t h = 1; h < std::min<size_t>(count, ReplayChecker::kMaxRunning); ++h)
    helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
  if (Stopping()) return false;
  // Still busy, or the checker cannot start: what is left stays queued.
  return !busy || Rest(retry_);
}

bool PendingChecks::CheckRuns(const std::vector<DailyRun>& runs) {
  return CheckAll(runs.size(), [&](size_t i) {
    const DailyRun& run = runs[i];
    std::string why;
    bool abandoned = false;
    const Verification verdict = checker_.Check(run.replay, run.entry, why, abandoned, retry_);
    // No verdict is stored, so the entry stays in the queue for a later round.
    if (verdict == Verification::none) return false;
    if (verdict == Verification::suspect)
      Log::Warning("Suspect daily replay of run {0}: {1}", run.entry.id, why);
    try {
      storage_.SetVerification(run.entry.id, verdict, abandoned);
    } catch (const StorageError& e) {
      Log::Error("Cannot store the check of run {0}: {1}", run.entry.id, e.what());
    }
    return true;
  });
}

bool PendingChecks::CheckScores(const std::vector<ScoreCheck>& scores) {
  return CheckAll(scores.size(), [&](size_t i) {
    const ScoreCheck& score = scores[i];
    std::string why;
    const Verification verdict =
        checker_.CheckScore(score.replay, score.board, score.value, why, retry_);
    if (verdict == Verification::none) return false;
    if (verdict == Verification::suspect)
      Log::Warning("Suspect {0} replay of score {1}: {2}", score.board, score.id, why);
    try {
      storage_.EndScoreCheck(score, verdict == Verification::verified);
    } catch (const StorageError& e) {
      Log::Error("Cannot store the check of score {0}: {1}", score.id, e.what());
    }
    return true;
  });
}

}  // namespace sh::server
