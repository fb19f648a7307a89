// One hero action and the enemies' answer on boards of growing crowding, from the first depth
// to the busiest boards a run reaches: one fixed action each (target at most 100 µs, median),
// and every action that gives the hero its turn back (median and 90th percentile).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "board/GameController.h"
#include "platform/engine/Log.h"
#include "sim/SimSession.h"
#include "world/PersistentDataJson.h"
#include "world/SaveStateManager.h"

namespace {

struct BusyBoard {
  sh::NewBoardOptions options;
  std::string saved;
  sh::SimAction action = sh::SimAction::leap;
  int x = 0;
  int y = 0;
  size_t enemies = 0;
  bool ok = false;
};

bool LoadBoard(sh::SimSession& s, const BusyBoard& b, std::string& error) {
  return s.Load(b.saved, b.options.mode, b.options.engineSeed, error, b.options.day);
}

// The board of `options` and the first action on it after which the enemies have played and
// the hero has its turn again.
BusyBoard Build(sh::NewBoardOptions options, std::string& error) {
  BusyBoard b;
  b.options = options;
  {
    sh::SimSession s;
    if (!s.New(options, error)) return b;
    b.saved = sh::ToJson(sh::SaveStateManager::BuildGameState(s.game().gc()));
    for (const sh::Unit* u : s.game().gc().units)
      if (!u->isDead && u != s.game().gc().player) ++b.enemies;
  }
  sh::SimSession probe;
  if (!LoadBoard(probe, b, error)) return b;
  for (sh::SimAction action : {sh::SimAction::leap, sh::SimAction::bash, sh::SimAction::dash,
                               sh::SimAction::hook, sh::SimAction::throwShield}) {
    for (auto [x, y] : probe.Legal(action)) {
      sh::SimSession s;
      if (!LoadBoard(s, b, error)) return b;
      if (s.Act(action, x, y, false, error) && !s.RunOver() && s.game().IsHeroTurn() &&
          s.game().gc().depth == probe.game().gc().depth) {
        b.action = action;
        b.x = x;
        b.y = y;
        b.ok = true;
        return b;
      }
    }
  }
  error = "no action on the board gives the hero its turn back";
  return b;
}

// Each iteration loads its board with the clock paused (about a millisecond); a fixed count
// keeps a run to seconds where the default time target would take minutes.
constexpr benchmark::IterationCount kTurns = 2000;

void BM_HeroActionAndEnemyTurn(benchmark::State& state, sh::NewBoardOptions options) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  std::string error;
  const BusyBoard b = Build(options, error);
  if (!b.ok) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    {
      sh::SimSession s;
      if (!LoadBoard(s, b, error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      state.ResumeTiming();
      bool ok = s.Act(b.action, b.x, b.y, false, error);
      benchmark::DoNotOptimize(ok);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["enemies"] = static_cast<double>(b.enemies);
}
BENCHMARK_CAPTURE(BM_HeroActionAndEnemyTurn, normal_depth1,
                  sh::NewBoardOptions{.mode = "normal", .engineSeed = 3, .depth = 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTurns);
BENCHMARK_CAPTURE(BM_HeroActionAndEnemyTurn, normal_depth10,
                  sh::NewBoardOptions{.mode = "normal", .engineSeed = 3, .depth = 10})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTurns);
BENCHMARK_CAPTURE(BM_HeroActionAndEnemyTurn, expert_depth16,
                  sh::NewBoardOptions{.mode = "expert", .engineSeed = 3, .depth = 16})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTurns);
BENCHMARK_CAPTURE(BM_HeroActionAndEnemyTurn, odysee_day12,
                  sh::NewBoardOptions{.mode = "odysee", .engineSeed = 3, .day = 12})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTurns);

struct Step {
  sh::SimAction action;
  int x;
  int y;
};

// Every action on the board after which the enemies have played and the hero has its turn back
// on the same depth: the turns a player meets, not the one that happens to be found first.
std::vector<Step> ReturningActions(const BusyBoard& b, std::string& error) {
  std::vector<Step> steps;
  sh::SimSession probe;
  if (!LoadBoard(probe, b, error)) return steps;
  for (sh::SimAction action : {sh::SimAction::leap, sh::SimAction::bash, sh::SimAction::dash,
                               sh::SimAction::hook, sh::SimAction::throwShield}) {
    for (auto [x, y] : probe.Legal(action)) {
      sh::SimSession s;
      if (!LoadBoard(s, b, error)) return {};
      if (s.Act(action, x, y, false, error) && !s.RunOver() && s.game().IsHeroTurn() &&
          s.game().gc().depth == probe.game().gc().depth)
        steps.push_back({action, x, y});
    }
  }
  return steps;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

// The same boards over every returning action in turn. Targets: median at most 20 µs at normal
// depth 1, 40 µs at depth 10, 50 µs at expert depth 16 and odyssee day 12; no board's 90th
// percentile above 70 µs.
void BM_HeroTurnsOverEveryReturningAction(benchmark::State& state, sh::NewBoardOptions options) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  std::string error;
  const BusyBoard b = Build(options, error);
  const std::vector<Step> steps = b.ok ? ReturningActions(b, error) : std::vector<Step>{};
  if (steps.empty()) {
    state.SkipWithError(error.empty() ? "no returning action" : error.c_str());
    return;
  }
  std::vector<double> micros;
  size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Step& step = steps[next++ % steps.size()];
    {
      sh::SimSession s;
      if (!LoadBoard(s, b, error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      bool ok = s.Act(step.action, step.x, step.y, false, error);
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(ok);
      state.PauseTiming();
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    state.ResumeTiming();
  }
  if (micros.empty()) return;
  state.counters["actions"] = static_cast<double>(steps.size());
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p90_us"] = Percentile(micros, 0.9);
}
BENCHMARK_CAPTURE(BM_HeroTurnsOverEveryReturningAction, normal_depth1,
                  sh::NewBoardOptions{.mode = "normal", .engineSeed = 3, .depth = 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTurns);
BENCHMARK_CAPTURE(BM_HeroTurnsOverEveryReturningAction, normal_depth10,
                  sh::NewBoardOptions{.mode = "normal", .engineSeed = 3, .depth = 10})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTurns);
BENCHMARK_CAPTURE(BM_HeroTurnsOverEveryReturningAction, expert_depth16,
                  sh::NewBoardOptions{.mode = "expert", .engineSeed = 3, .depth = 16})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTurns);
BENCHMARK_CAPTURE(BM_HeroTurnsOverEveryReturningAction, odysee_day12,
                  sh::NewBoardOptions{.mode = "odysee", .engineSeed = 3, .day = 12})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTurns);

}  // namespace
