// How long the simulator takes for one turn, for one bot look-ahead, for a whole bot run and
// for replaying a whole recorded run.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "board/GameController.h"
#include "platform/engine/Log.h"
#include "sim/BoardCopy.h"
#include "sim/Bot.h"
#include "sim/Replay.h"
#include "world/PersistentDataJson.h"
#include "world/SaveStateManager.h"

namespace {

// The depth-7 board of seed 3 and a leap on it after which the enemies have played and the
// hero has its turn again (the first leap it offers ends the run).
struct Depth7 {
  std::string saved;
  sh::ReplayStep leap;
  bool ok = false;
};

Depth7 Depth7Board(std::string& error) {
  Depth7 b;
  sh::NewBoardOptions options;
  options.depth = 7;
  options.engineSeed = 3;
  {
    sh::SimSession s;
    if (!s.New(options, error)) return b;
    b.saved = sh::ToJson(sh::SaveStateManager::BuildGameState(s.game().gc()));
  }
  sh::SimSession probe;
  if (!probe.Load(b.saved, "normal", options.engineSeed, error)) return b;
  for (auto [x, y] : probe.Legal(sh::SimAction::leap)) {
    sh::SimSession s;
    if (!s.Load(b.saved, "normal", options.engineSeed, error)) return b;
    if (s.Act(sh::SimAction::leap, x, y, false, error) && !s.RunOver() && s.game().IsHeroTurn()) {
      b.leap = {sh::SimAction::leap, x, y};
      b.ok = true;
      return b;
    }
  }
  error = "no leap on the depth-7 board gives the hero its turn back";
  return b;
}

// A look-ahead copy of the depth-7 board, the game in use while it lives.
struct Depth7Copy {
  sh::BoardCopy copy;
  sh::GameInUse use{copy.game()};

  bool Read(const Depth7& b, std::string& error) {
    return b.ok && copy.Read(b.saved, "normal", 3, error);
  }
};

void BM_HeroActionAndEnemyTurnAtDepth7(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  std::string error;
  const Depth7 b = Depth7Board(error);
  if (!b.ok) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    {
      sh::SimSession s;
      if (!s.Load(b.saved, "normal", 3, error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      state.ResumeTiming();
      bool ok = s.Act(b.leap.action, b.leap.x, b.leap.y, false, error);
      benchmark::DoNotOptimize(ok);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HeroActionAndEnemyTurnAtDepth7)->Unit(benchmark::kMicrosecond);

// One bot look-ahead from the saved depth-7 board: a session of its own, as the bot once built
// for every action, against the one copy reopened in place.
void BM_LookAheadFreshSession(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  std::string error;
  const Depth7 b = Depth7Board(error);
  if (!b.ok) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    sh::SimSession s;
    bool ok = s.Load(b.saved, "normal", 3, error) &&
              s.Act(b.leap.action, b.leap.x, b.leap.y, false, error);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_LookAheadFreshSession)->Unit(benchmark::kMicrosecond);

// The saved depth-7 board (its retry snapshot inside) loaded into a session of its own, up to
// the hero's turn. Target: at most 500 µs.
void BM_LoadSavedBoardFreshSession(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  std::string error;
  const Depth7 b = Depth7Board(error);
  if (!b.ok) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    sh::SimSession s;
    bool ok = s.Load(b.saved, "normal", 3, error);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_LoadSavedBoardFreshSession)->Unit(benchmark::kMicrosecond);

void BM_LookAheadBoardCopy(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  std::string error;
  const Depth7 b = Depth7Board(error);
  Depth7Copy c;
  if (!c.Read(b, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  sh::BoardCopy& copy = c.copy;
  for (auto _ : state) {
    bool ok =
        copy.Open(error) && copy.session().Act(b.leap.action, b.leap.x, b.leap.y, false, error);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_LookAheadBoardCopy)->Unit(benchmark::kMicrosecond);

// Reopening the copy alone, after an action has changed it as every look-ahead does: the part
// of a look-ahead that is not the turn itself.
void BM_LookAheadReopen(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  std::string error;
  const Depth7 b = Depth7Board(error);
  Depth7Copy c;
  if (!c.Read(b, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  sh::BoardCopy& copy = c.copy;
  for (auto _ : state) {
    state.PauseTiming();
    bool played =
        copy.Open(error) && copy.session().Act(b.leap.action, b.leap.x, b.leap.y, false, error);
    state.ResumeTiming();
    bool ok = played && copy.Open(error);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_LookAheadReopen)->Unit(benchmark::kMicrosecond);

// A whole normal run of the bot, from the first board to its end (seed 2 wins on the last depth).
void BM_BotFullNormalRun(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  sh::BotOptions options;
  options.seed = 2;
  options.plies = static_cast<int>(state.range(0));
  sh::BotReport report;
  std::string error;
  for (auto _ : state) {
    if (!sh::RunBot(options, report, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.counters["turns"] = static_cast<double>(report.turns);
  state.counters["depth"] = report.deepestDepth;
  state.counters["wins"] = report.wins;
  state.counters["lookAheads"] = static_cast<double>(report.lookAheads);
}
BENCHMARK(BM_BotFullNormalRun)->Arg(1)->Arg(2)->ArgName("plies")->Unit(benchmark::kMillisecond);

// The bot's recorded win: every depth from the first to the last.
void BM_ReplayRecordedMultiDepthRun(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Off);
  std::ifstream in(std::string(SH_TESTS_DIR) + "/replays/bot-normal-10-depths.json");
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
