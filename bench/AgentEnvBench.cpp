// Agent boards without Python: one board stepped with random legal actions (observation and
// mask included, a new run whenever one ends), its parts alone (the observation, a reset),
// several boards in turn on one thread, threads stepping boards of their own with no hand-off,
// and a batch over 1, 4, 8 and every core, stepped whole or sent and taken back half at a time.
// bench/python-env.py measures the same through Python, where the targets are: 20,000 steps/s
// for one board, 150,000 for a batch over all cores. On a machine shared with other work the
// batch's figures say more about the load than about the batch: give `uptime` with them.
#include <benchmark/benchmark.h>

#include <random>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "sim/AgentEnv.h"
#include "sim/AgentEnvArrays.h"
#include "sim/AgentEnvBatch.h"

namespace {

int RandomLegal(const std::array<bool, sh::AgentEnv::kActions>& mask, std::mt19937& rng) {
  int legal[sh::AgentEnv::kActions];
  int n = 0;
  for (int a = 0; a < sh::AgentEnv::kActions; ++a)
    if (mask[static_cast<size_t>(a)]) legal[n++] = a;
  return n == 0 ? -1 : legal[rng() % static_cast<unsigned>(n)];
}

void BM_AgentEnvRandomSteps(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  sh::AgentEnv env(sh::AgentEnvOptions{});
  std::string error;
  uint64_t seed = 1;
  if (!env.Reset(seed, error)) state.SkipWithError(error.c_str());
  std::mt19937 rng(1);
  std::vector<uint8_t> board(sh::Observation::kChannels * sh::Observation::kCells);
  std::vector<int32_t> stats(sh::Observation::kStatCount);
  bool mask[sh::AgentEnv::kActions];
  long long runs = 0;
  for (auto _ : state) {
    sh::StepOutcome out;
    if (!env.Step(RandomLegal(env.Mask(), rng), out, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    if (out.terminated || out.truncated) {
      ++runs;
      env.Reset(++seed, error);
    }
    env.Observe(board.data(), stats.data(), mask);
  }
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["steps/run"] =
      runs ? static_cast<double>(state.iterations()) / static_cast<double>(runs) : 0.0;
}
BENCHMARK(BM_AgentEnvRandomSteps)->Unit(benchmark::kMicrosecond);
// A fixed number of steps, for counting instructions:
//   valgrind --tool=callgrind shieldhook-bench --benchmark_filter=RandomSteps/iterations
BENCHMARK(BM_AgentEnvRandomSteps)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_AgentEnvObserve(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  sh::AgentEnv env(sh::AgentEnvOptions{});
  std::string error;
  if (!env.Reset(3, error)) state.SkipWithError(error.c_str());
  std::vector<uint8_t> board(sh::Observation::kChannels * sh::Observation::kCells);
  std::vector<int32_t> stats(sh::Observation::kStatCount);
  bool mask[sh::AgentEnv::kActions];
  for (auto _ : state) {
    env.Observe(board.data(), stats.data(), mask);
    benchmark::DoNotOptimize(board.data());
  }
}
BENCHMARK(BM_AgentEnvObserve)->Unit(benchmark::kMicrosecond);

void BM_AgentEnvReset(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  sh::AgentEnv env(sh::AgentEnvOptions{});
  std::string error;
  uint64_t seed = 1;
  for (auto _ : state)
    if (!env.Reset(seed++, error)) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_AgentEnvReset)->Unit(benchmark::kMicrosecond);

// Boards per thread as bench/python-env.py uses them: 16 per core.
void BM_AgentEnvBatch(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  const int threads = state.range(0) > 0
                          ? static_cast<int>(state.range(0))
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int n = 16 * threads;
  sh::AgentEnvBatch batch(n, sh::AgentEnvOptions{}, threads);
  sh::AgentEnvArrays arrays(n);
  batch.Bind(arrays.Buffers());
  const std::vector<uint8_t>& mask = arrays.mask;
  std::string error;
  if (!batch.Reset(1, error)) state.SkipWithError(error.c_str());
  std::mt19937 rng(1);
  std::vector<int32_t> actions(static_cast<size_t>(n));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      const uint8_t* row = mask.data() + static_cast<size_t>(i) * sh::AgentEnv::kActions;
      int legal[sh::AgentEnv::kActions];
      int k = 0;
      for (int a = 0; a < sh::AgentEnv::kActions; ++a)
        if (row[a]) legal[k++] = a;
      actions[static_cast<size_t>(i)] = legal[rng() % static_cast<unsigned>(k)];
    }
    if (!batch.Step(actions.data(), error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AgentEnvBatch)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->ArgName("threads")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Several boards stepped in turn on this thread, as one worker of a batch steps its share.
void BM_AgentEnvRoundRobin(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  const int n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<sh::AgentEnv>> envs;
  std::string error;
  uint64_t seed = 1;
  for (int i = 0; i < n; ++i) {
    envs.push_back(std::make_unique<sh::AgentEnv>(sh::AgentEnvOptions{}));
    envs.back()->Reset(seed++, error);
  }
  std::mt19937 rng(1);
  std::vector<uint8_t> board(sh::Observation::kChannels * sh::Observation::kCells);
  std::vector<int32_t> stats(sh::Observation::kStatCount);
  bool mask[sh::AgentEnv::kActions];
  for (auto _ : state) {
    for (auto& env : envs) {
      sh::StepOutcome out;
      env->Step(RandomLegal(env->Mask(), rng), out, error);
      if (out.terminated || out.truncated) env->Reset(seed++, error);
      env->Observe(board.data(), stats.data(), mask);
    }
  }
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AgentEnvRoundRobin)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);
// Threads that each step boards of their own, with no hand-off at all: what a batch could reach.
void BM_AgentEnvFreeThreads(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  const int threads = static_cast<int>(state.range(0));
  constexpr int kSteps = 2000;
  for (auto _ : state) {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([t] {
        std::vector<std::unique_ptr<sh::AgentEnv>> envs;
        std::string error;
        uint64_t seed = 1000 * static_cast<uint64_t>(t);
        for (int i = 0; i < 16; ++i) {
          envs.push_back(std::make_unique<sh::AgentEnv>(sh::AgentEnvOptions{}));
          envs.back()->Reset(seed++, error);
        }
        std::mt19937 rng(static_cast<unsigned>(t));
        for (int step = 0; step < kSteps / 16; ++step)
          for (auto& env : envs) {
            sh::StepOutcome out;
            env->Step(RandomLegal(env->Mask(), rng), out, error);
            if (out.terminated || out.truncated) env->Reset(seed++, error);
          }
      });
    for (std::thread& t : pool) t.join();
  }
  state.counters["steps/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kSteps * threads, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AgentEnvFreeThreads)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
// Boards sent on their own, half of them taken back at a time, the first to finish.
void BM_AgentEnvBatchSendRecv(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  const int threads = state.range(0) > 0
                          ? static_cast<int>(state.range(0))
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int n = 16 * threads;
  sh::AgentEnvBatch batch(n, sh::AgentEnvOptions{}, threads);
  sh::AgentEnvArrays arrays(n);
  batch.Bind(arrays.Buffers());
  const std::vector<uint8_t>& mask = arrays.mask;
  std::string error;
  if (!batch.Reset(1, error)) state.SkipWithError(error.c_str());
  std::mt19937 rng(1);
  std::vector<int32_t> ids(static_cast<size_t>(n)), actions(static_cast<size_t>(n));
  auto choose = [&](int count) {
    for (int k = 0; k < count; ++k) {
      const uint8_t* row =
          mask.data() + static_cast<size_t>(ids[static_cast<size_t>(k)]) * sh::AgentEnv::kActions;
      int legal[sh::AgentEnv::kActions];
      int m = 0;
      for (int a = 0; a < sh::AgentEnv::kActions; ++a)
        if (row[a]) legal[m++] = a;
      actions[static_cast<size_t>(k)] = legal[rng() % static_cast<unsigned>(m)];
    }
  };
  for (int i = 0; i < n; ++i) ids[static_cast<size_t>(i)] = i;
  choose(n);
  batch.Send(ids.data(), actions.data(), n, error);
  const int half = n / 2;
  for (auto _ : state) {
    if (batch.Recv(half, ids.data(), error) != half) {
      state.SkipWithError(error.c_str());
      break;
    }
    choose(half);
    if (!batch.Send(ids.data(), actions.data(), half, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  batch.Recv(n, ids.data(), error);
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * half,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AgentEnvBatchSendRecv)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->ArgName("threads")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace
