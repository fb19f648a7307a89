// How long the simulator takes for one turn and for replaying a whole recorded run.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "board/GameController.h"
#include "platform/Log.h"
#include "world/PersistentDataJson.h"
#include "world/SaveStateManager.h"
#include "world/sim/Replay.h"

namespace {

void BM_HeroActionAndEnemyTurnAtDepth7(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  sh::NewBoardOptions options;
  options.depth = 7;
  options.engineSeed = 3;
  std::string saved;
  std::string error;
  {
    sh::SimSession s;
    if (!s.New(options, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    saved = sh::ToJson(sh::SaveStateManager::BuildGameState(s.game().gc()));
  }
  for (auto _ : state) {
    state.PauseTiming();
    {
      sh::SimSession s;
      if (!s.Load(saved, "normal", options.engineSeed, error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      auto cells = s.Legal(sh::SimAction::leap);
      if (cells.empty()) {
        state.SkipWithError("no leap on the depth-7 board");
        break;
      }
      state.ResumeTiming();
      bool ok = s.Act(sh::SimAction::leap, cells.front().first, cells.front().second, false, error);
      benchmark::DoNotOptimize(ok);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HeroActionAndEnemyTurnAtDepth7)->Unit(benchmark::kMicrosecond);

void BM_ReplayRecordedMultiDepthRun(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Off);
  std::ifstream in(std::string(SH_TESTS_DIR) + "/replays/bot-seed3.json");
  std::stringstream text;
  text << in.rdbuf();
  sh::Replay replay;
  std::string error;
  if (!sh::ParseReplay(text.str(), replay, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    sh::SimSession s;
    if (!sh::PlayReplay(replay, s, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(s.game().gc().depth);
  }
  state.counters["actions"] = static_cast<double>(replay.actions.size());
}
BENCHMARK(BM_ReplayRecordedMultiDepthRun)->Unit(benchmark::kMillisecond);

}  // namespace
