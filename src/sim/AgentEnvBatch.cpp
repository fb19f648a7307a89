#include "sim/AgentEnvBatch.h"

#include <algorithm>
#include <chrono>

namespace sh {

namespace {
// How long a side spins before it sleeps: longer than the Python between two steps takes.
constexpr auto kSpin = std::chrono::microseconds(200);

template <class Done>
bool SpinUntil(Done done) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (int i = 0;; ++i) {
    if (done()) return true;
    if ((i & 63) == 63 && std::chrono::steady_clock::now() > until) return false;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}
}  // namespace

AgentEnvBatch::AgentEnvBatch(int boards, const AgentEnvOptions& options, int threads)
    : options_(options) {
  boards = std::max(1, boards);
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  threads_ = std::min(threads, boards);
  envs_.resize(static_cast<size_t>(boards));
  nextSeed_.assign(static_cast<size_t>(boards), 0);
  errors_.resize(static_cast<size_t>(boards));
  faults_.resize(static_cast<size_t>(boards));
  workers_.reserve(static_cast<size_t>(threads_));
  for (int t = 0; t < threads_; ++t) workers_.emplace_back([this, t] { Work(t); });
  std::string ignored;
  RunOnAll([this](int i, std::string&) { envs_[i] = std::make_unique<AgentEnv>(options_); },
           ignored);
}

AgentEnvBatch::~AgentEnvBatch() {
  std::string ignored;
  RunOnAll([this](int i, std::string&) { envs_[i].reset(); }, ignored);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& w : workers_) w.join();
}

void AgentEnvBatch::Work(int thread) {
  uint64_t seen = 0;
  auto moved = [&] { return stop_.load() || generation_.load(std::memory_order_acquire) != seen; };
  for (;;) {
    if (!SpinUntil(moved)) {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, moved);
    }
    if (stop_) return;
    seen = generation_.load(std::memory_order_acquire);
    const Job& job = *job_;
    for (int i = thread; i < Size(); i += threads_) job(i, errors_[static_cast<size_t>(i)]);
    if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::lock_guard lock(mutex_);
      done_.notify_one();
    }
  }
}

bool AgentEnvBatch::RunOnAll(const Job& job, std::string& error) {
  for (std::string& e : errors_) e.clear();
  job_ = &job;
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

bool AgentEnvBatch::Reset(uint64_t seed, std::string& error) {
  if (!out_.board) {
    error = "bind the arrays first";
    return false;
  }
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

bool AgentEnvBatch::Step(const int32_t* actions, std::string& error) {
  if (!out_.board) {
    error = "bind the arrays first";
    return false;
  }
  for (int i = 0; i < Size(); ++i) {
    const AgentEnv& env = *envs_[static_cast<size_t>(i)];
    const int32_t a = actions[i];
    if (env.Over() || a < 0 || a >= AgentEnv::kActions || !env.Mask()[static_cast<size_t>(a)]) {
      error = "board " + std::to_string(i) + ": action " + std::to_string(a) + " is not legal now";
      return false;
    }
  }
  return RunOnAll(
      [this, actions](int i, std::string& e) {
        const size_t row = static_cast<size_t>(i);
        AgentEnv& env = *envs_[row];
        StepOutcome o;
        faults_[row].clear();
        if (!env.Step(actions[i], o, e)) return;
        faults_[row] = env.Fault();
        out_.reward[i] = o.reward;
        out_.terminated[i] = o.terminated;
        out_.truncated[i] = o.truncated;
        if (!o.terminated && !o.truncated) {
          Write(i);
          return;
        }
        bool scratch[AgentEnv::kActions];
        env.Observe(out_.finalBoard + row * Observation::kChannels * Observation::kCells,
                    out_.finalStats + row * Observation::kStatCount, scratch);
        const uint64_t s = nextSeed_[row];
        nextSeed_[row] = s + static_cast<uint64_t>(Size());
        if (env.Reset(s, e)) Write(i);
      },
      error);
}

std::string AgentEnvBatch::ReplayText(int board) const {
  return envs_[static_cast<size_t>(board)]->ReplayText();
}

}  // namespace sh
