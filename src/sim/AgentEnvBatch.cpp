/*
 * Steps many boards in parallel, each thread keeping a fixed run of neighbouring boards.
 * Whole-batch work goes through RunOnAll, which publishes one job by moving generation_ on and
 * blocks until busy_ falls to zero. Single boards go through Send into a queue per thread, come
 * out of StepQueued into finished_, and are taken back by Recv. Both ways end in StepBoard, which
 * writes a board's rows and starts its next run when one ends. Arrays must be bound before Reset,
 * Step or Send, and the two ways never overlap: whole-batch calls are refused while boards are
 * out.
 */
#include "sim/AgentEnvBatch.h"

#include <algorithm>
#include <chrono>

namespace sh {

namespace {
// How long a side spins before it sleeps: longer than the Python between two steps takes.
constexpr auto kSpin = std::chrono::microseconds(200);

// Polls `done` without sleeping; false means the time ran out, and the caller must then wait on a
// condition variable.
template <class Done>
bool SpinUntil(Done done) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (int i = 0;; ++i) {
    if (done()) return true;
    // The clock is read on every 64th pass only, first at i = 63, so that most passes cost just
    // the poll.
    if ((i & 63) == 63 && std::chrono::steady_clock::now() > until) return false;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}
}  // namespace

// Every per-board and per-thread container gets its final size before the first worker starts,
// because workers index them at once. Asking for 16 threads on 4 boards gives 4 threads, so none
// is left without a board.
AgentEnvBatch::AgentEnvBatch(int boards, const AgentEnvOptions& options, int threads)
    : options_(options) {
  boards = std::max(1, boards);
  // hardware_concurrency may return 0 when the count is unknown; one thread is used then.
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  threads_ = std::min(threads, boards);
  envs_.resize(static_cast<size_t>(boards));
  nextSeed_.assign(static_cast<size_t>(boards), 0);
  errors_.resize(static_cast<size_t>(boards));
  faults_.resize(static_cast<size_t>(boards));
  sent_.assign(static_cast<size_t>(boards), 0);
  inFlight_.assign(static_cast<size_t>(boards), false);
  lanes_.resize(static_cast<size_t>(threads_));
  queued_ = std::make_unique<std::atomic<int>[]>(static_cast<size_t>(threads_));
  workers_.reserve(static_cast<size_t>(threads_));
  for (int t = 0; t < threads_; ++t) workers_.emplace_back([this, t] { Work(t); });
  std::string ignored;
  RunOnAll([this](int i, std::string&) { envs_[i] = std::make_unique<AgentEnv>(options_); },
           ignored);
}

AgentEnvBatch::~AgentEnvBatch() {
  std::string ignored;
  // Boards still out are taken back first: their threads write into them until then.
  if (inFlightCount_ > 0) {
    std::vector<int32_t> back(static_cast<size_t>(Size()));
    Recv(inFlightCount_, back.data(), ignored);
  }
  // The boards are destroyed by a job, so this has to run while the workers still live, before
  // stop_ is set.
  RunOnAll([this](int i, std::string&) { envs_[i].reset(); }, ignored);
  {
    // Set under the lock: a worker that has just found nothing to do but is not yet asleep would
    // otherwise miss the wake-up, and join would hang.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& w : workers_) w.join();
}

// `seen` is the last generation this thread ran. RunOnAll returns only after every thread has
// finished, so a generation is never skipped or run twice.
void AgentEnvBatch::Work(int thread) {
  uint64_t seen = 0;
  std::atomic<int>& queued = queued_[static_cast<size_t>(thread)];
  auto moved = [&] {
    return stop_.load() || generation_.load(std::memory_order_acquire) != seen ||
           queued.load(std::memory_order_acquire) > 0;
  };
  for (;;) {
    if (!SpinUntil(moved)) {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, moved);
    }
    if (stop_) return;
    // Boards sent on their own go first: a whole-batch job waits until they are back.
    if (queued.load(std::memory_order_acquire) > 0) {
      StepQueued(thread);
      continue;
    }
    // The acquire pairs with the release in RunOnAll, which makes job_ and busy_ visible here.
    seen = generation_.load(std::memory_order_acquire);
    const Job& job = *job_;
    // A run of neighbouring boards per thread: their rows of the output arrays share no cache
    // line with another thread's.
    for (int i = First(thread); i < First(thread + 1); ++i) job(i, errors_[static_cast<size_t>(i)]);
    // fetch_sub returns the old value, so 1 marks the last thread to finish. The lock keeps the
    // notice from falling between the caller's check and its sleep.
    if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::lock_guard lock(mutex_);
      done_.notify_all();
    }
  }
}

// Plays one board from this thread's queue. The lock is dropped while the board plays; its rows,
// error and fault belong to this thread until the push to finished_ hands them back to the caller.
void AgentEnvBatch::StepQueued(int thread) {
  int board = -1;
  {
    std::lock_guard lock(mutex_);
    std::deque<int>& lane = lanes_[static_cast<size_t>(thread)];
    board = lane.front();
    lane.pop_front();
    queued_[static_cast<size_t>(thread)].fetch_sub(1, std::memory_order_acq_rel);
  }
  const size_t row = static_cast<size_t>(board);
  errors_[row].clear();
  StepBoard(board, sent_[row], errors_[row]);
  {
    std::lock_guard lock(mutex_);
    finished_.push_back(board);
    finishedCount_.fetch_add(1, std::memory_order_release);
  }
  done_.notify_all();
}

// The job is held by pointer and lives in the caller's frame, so this must not return before busy_
// is zero. One failing board does not stop the others; the error reported is that of the lowest
// board number, not the earliest in time.
bool AgentEnvBatch::RunOnAll(const Job& job, std::string& error) {
  for (std::string& e : errors_) e.clear();
  job_ = &job;
  // Must precede the new generation: a worker counts down as soon as it sees that.
  busy_.store(threads_, std::memory_order_relaxed);
  {
    std::lock_guard lock(mutex_);
    generation_.fetch_add(1, std::memory_order_release);
  }
  wake_.notify_all();
  auto finished = [&] { return busy_.load(std::memory_order_acquire) == 0; };
  if (!SpinUntil(finished)) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, finished);
  }
  job_ = nullptr;
  for (size_t i = 0; i < errors_.size(); ++i)
    if (!errors_[i].empty()) {
      error = "board " + std::to_string(i) + ": " + errors_[i];
      return false;
    }
  return true;
}

void AgentEnvBatch::Write(int i) {
  const size_t row = static_cast<size_t>(i);
  envs_[row]->Observe(out_.board + row * Observation::kChannels * Observation::kCells,
                      out_.stats + row * Observation::kStatCount,
                      out_.mask + row * AgentEnv::kActions);
}

bool AgentEnvBatch::ReadyForWholeBatch(std::string& error) const {
  if (!out_.board) {
    error = "bind the arrays first";
    return false;
  }
  if (inFlightCount_ > 0) {
    error = std::to_string(inFlightCount_) + " boards sent are not back: recv them first";
    return false;
  }
  return true;
}

// With 4 boards and seed 100, board 1 starts on 101, then runs on 105, 109 and so on. A board that
// fails to reset leaves its array rows as they were.
bool AgentEnvBatch::Reset(uint64_t seed, std::string& error) {
  if (!ReadyForWholeBatch(error)) return false;
  return RunOnAll(
      [this, seed](int i, std::string& e) {
        const uint64_t s = seed + static_cast<uint64_t>(i);
        nextSeed_[static_cast<size_t>(i)] = s + static_cast<uint64_t>(Size());
        if (!envs_[static_cast<size_t>(i)]->Reset(s, e)) return;
        Write(i);
        out_.reward[i] = 0;
        out_.terminated[i] = false;
        out_.truncated[i] = false;
      },
      error);
}

// Reads the board on the calling thread, so the board must not be in flight. The range is tested
// before the mask is indexed.
bool AgentEnvBatch::CheckAction(int board, int32_t action, std::string& error) const {
  const AgentEnv& env = *envs_[static_cast<size_t>(board)];
  if (env.Over() || action < 0 || action >= AgentEnv::kActions ||
      !env.Mask()[static_cast<size_t>(action)]) {
    error = "board " + std::to_string(board) + ": action " + std::to_string(action) +
            " is not legal now";
    return false;
  }
  return true;
}

// When a run ends, reward and flags describe the ended run while board, stats and mask already
// show the next one.
void AgentEnvBatch::StepBoard(int i, int32_t action, std::string& e) {
  const size_t row = static_cast<size_t>(i);
  AgentEnv& env = *envs_[row];
  StepOutcome o;
  faults_[row].clear();
  if (!env.Step(action, o, e)) return;
  faults_[row] = env.Fault();
  out_.reward[i] = o.reward;
  out_.terminated[i] = o.terminated;
  out_.truncated[i] = o.truncated;
  if (!o.terminated && !o.truncated) {
    Write(i);
    return;
  }
  // Observe also fills a mask, but the final observation has no row for one.
  bool scratch[AgentEnv::kActions];
  env.Observe(out_.finalBoard + row * Observation::kChannels * Observation::kCells,
              out_.finalStats + row * Observation::kStatCount, scratch);
  const uint64_t s = nextSeed_[row];
  nextSeed_[row] = s + static_cast<uint64_t>(Size());
  if (env.Reset(s, e)) Write(i);
}

bool AgentEnvBatch::Step(const int32_t* actions, std::string& error) {
  if (!ReadyForWholeBatch(error)) return false;
  for (int i = 0; i < Size(); ++i)
    if (!CheckAction(i, actions[i], error)) return false;
  return RunOnAll([this, actions](int i, std::string& e) { StepBoard(i, actions[i], e); }, error);
}

bool AgentEnvBatch::Send(const int32_t* boards, const int32_t* actions, int count,
                         std::string& error) {
  if (!out_.board) {
    error = "bind the arrays first";
    return false;
  }
  // Checked whole before any board goes: a refused send changes nothing.
  std::vector<bool> named(static_cast<size_t>(Size()), false);
  for (int k = 0; k < count; ++k) {
    const int32_t b = boards[k];
    if (b < 0 || b >= Size()) {
      error = "board " + std::to_string(b) + " is not one of 0 to " + std::to_string(Size() - 1);
      return false;
    }
    if (inFlight_[static_cast<size_t>(b)] || named[static_cast<size_t>(b)]) {
      error = "board " + std::to_string(b) +
              (named[static_cast<size_t>(b)] ? " is named twice" : " is still in flight");
      return false;
    }
    named[static_cast<size_t>(b)] = true;
    if (!CheckAction(b, actions[k], error)) return false;
  }
  {
    // One lock covers the whole send: a worker that sees its count rise early still waits in
    // StepQueued until all boards are queued.
    std::lock_guard lock(mutex_);
    for (int k = 0; k < count; ++k) {
      const size_t b = static_cast<size_t>(boards[k]);
      sent_[b] = actions[k];
      inFlight_[b] = true;
      const int thread = ThreadOf(boards[k]);
      lanes_[static_cast<size_t>(thread)].push_back(boards[k]);
      queued_[static_cast<size_t>(thread)].fetch_add(1, std::memory_order_acq_rel);
    }
    inFlightCount_ += count;
  }
  wake_.notify_all();
  return true;
}

// Asking for 8 with 3 in flight waits for 3. On -1 all the boards taken are still listed in
// `boards` and no longer in flight.
int AgentEnvBatch::Recv(int count, int32_t* boards, std::string& error) {
  count = std::min(count, inFlightCount_);
  if (count <= 0) {
    error = "no board is in flight: send first";
    return 0;
  }
  auto enough = [&] { return finishedCount_.load(std::memory_order_acquire) >= count; };
  // The result can be ignored, since the wait below tests the same condition again.
  SpinUntil(enough);
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, enough);
    for (int k = 0; k < count; ++k) {
      boards[k] = finished_.front();
      finished_.pop_front();
      finishedCount_.fetch_sub(1, std::memory_order_relaxed);
      inFlight_[static_cast<size_t>(boards[k])] = false;
    }
    inFlightCount_ -= count;
  }
  for (int k = 0; k < count; ++k)
    if (!errors_[static_cast<size_t>(boards[k])].empty()) {
      error = "board " + std::to_string(boards[k]) + ": " + errors_[static_cast<size_t>(boards[k])];
      return -1;
    }
  return count;
}

// With 10 boards and 4 threads the runs start at 0, 2, 5 and 7, and First(4) is 10. The wide
// product cannot overflow an int.
int AgentEnvBatch::First(int thread) const {
  return static_cast<int>(static_cast<long long>(Size()) * thread / threads_);
}

// The division is a first guess, which the loops correct to match First. For board 2 in that
// example it gives 0, and First(1) = 2 moves it to thread 1.
int AgentEnvBatch::ThreadOf(int board) const {
  int t = static_cast<int>(static_cast<long long>(board) * threads_ / Size());
  while (t + 1 < threads_ && First(t + 1) <= board) ++t;
  while (t > 0 && First(t) > board) --t;
  return t;
}

// A worker may be writing the string of a board in flight, so a static empty one is returned by
// reference instead.
const std::string& AgentEnvBatch::Fault(int board) const {
  static const std::string kNone;
  return inFlight_[static_cast<size_t>(board)] ? kNone : faults_[static_cast<size_t>(board)];
}

std::string AgentEnvBatch::ReplayText(int board) const {
  if (inFlight_[static_cast<size_t>(board)]) return std::string();
  return envs_[static_cast<size_t>(board)]->ReplayText();
}

}  // namespace sh
