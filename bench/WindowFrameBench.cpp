// The longest frame of a window session over 20 hero turns (logic step and drawing, offscreen
// with SDL's software renderer, the tap of each hero action counted in its frame), with the
// persistent record on disk and the run recorded as a replay as in the window, and the hero-turn
// frames alone: no record and no replay (0), both written before the frame goes on (1), both
// handed to the writer thread as the window does (2). Targets with both handed over: longest
// frame at most 4 ms, the tap at most 0.3 ms beyond the action's own rule work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "board/GameController.h"
#include "platform/assets/AssetPaths.h"
#include "platform/engine/Log.h"
#include "platform/sdl/ClipSet.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "player/InteractionController.h"
#include "player/UIController.h"
#include "sim/Replay.h"
#include "sim/RunRecorder.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

// An upper bound: a replay with fewer actions ends the session sooner.
constexpr int kHeroTurns = 20;

// Selects the action through the same UI toggles a player uses, so that the tap that follows is
// taken as that action. It must therefore run before OnTap.
void Choose(GameController& gc, SimAction action) {
  UIController* ui = gc.uiController;
  switch (action) {
    case SimAction::leap:
      ui->ToggleLeap();
      break;
    case SimAction::bash:
      ui->ToggleShield();
      break;
    case SimAction::throwShield:
      ui->ToggleThrow();
      break;
    case SimAction::dash:
      ui->ToggleDash();
      break;
    case SimAction::hook:
      ui->ToggleHook();
      break;
  }
}

struct FrameTimes {
  double longest = 0.0;
  double longestHeroTurn = 0.0;
  double longestTap = 0.0;
  double taps = 0.0;
  int tapCount = 0;
  double total = 0.0;
  int frames = 0;
};

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void BM_WindowSessionFrames(benchmark::State& state) {
  const int64_t record = state.range(0);
  Log::SetLevel(LogLevel::Error);
  std::ifstream in(std::string(SH_TESTS_DIR) + "/replays/bot-normal-10-depths.json");
  std::stringstream text;
  text << in.rdbuf();
  Replay replay;
  std::string error;
  if (!ParseReplay(text.str(), replay, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  SdlSession session(false);
  OffscreenTarget target(720, 1280);
  if (!session.Ok() || !target.Ok()) {
    state.SkipWithError("SDL could not start");
    return;
  }
  ClipSet clips;
  clips.Load(AssetsDir() / "clips");
  SdlRenderer renderer(target.Renderer(), &clips);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("shieldhook-frame-bench-" + std::to_string(::getpid()));
  FrameTimes worst;
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PersistentDataManager& saved = PersistentDataManager::Instance();
    saved.store().SetDirectory(dir);
    saved.SetBackgroundWrites(record == 2);
    if (record != 0) saved.Init();
    // The run is recorded from its start, on the replay's own seed so that its taps fit.
    std::optional<RunRecorder> recorder;
    if (record != 0) {
      recorder.emplace(
          dir / "replays", [seed = replay.options.engineSeed] { return seed; },
          record == 2 ? &saved.writer() : nullptr);
      recorder->Attach();
    }
    HeadlessGame game;
    if (!game.StartNew(replay.options, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    Engine& engine = game.engine();
    GameController& gc = game.gc();
    renderer.Render(*engine.sceneRoot, engine.Time());
    FrameTimes times;
    double tapMs = 0.0;  // the tap is taken in the input handling of the frame that follows
    auto frame = [&] {
      const bool wasHeroTurn = game.IsHeroTurn();
      const auto start = std::chrono::steady_clock::now();
      SdlApp::StepGame(engine, clips);
      renderer.Render(*engine.sceneRoot, engine.Time());
      const double ms = MsSince(start) + std::exchange(tapMs, 0.0);
      times.longest = std::max(times.longest, ms);
      if (!wasHeroTurn && game.IsHeroTurn())
        times.longestHeroTurn = std::max(times.longestHeroTurn, ms);
      times.total += ms;
      ++times.frames;
    };
    for (int turn = 0; turn < kHeroTurns && turn < static_cast<int>(replay.actions.size());
         ++turn) {
      const ReplayStep& step = replay.actions[static_cast<size_t>(turn)];
      const auto tapStart = std::chrono::steady_clock::now();
      Choose(gc, step.action);
      if (!gc.interactionController->OnTap(gc.grid[step.x][step.y]->node())) {
        state.SkipWithError("a recorded tap was refused");
        break;
      }
      tapMs = MsSince(tapStart);
      times.longestTap = std::max(times.longestTap, tapMs);
      times.taps += tapMs;
      ++times.tapCount;
      // The hero's turn comes back on a later frame, once the action has played out.
      for (int f = 0; f < 6000 && (f == 0 || !game.IsHeroTurn()); ++f) frame();
    }
    // The record's last write lands before the folder goes.
    saved.SetBackgroundWrites(false);
    recorder.reset();
    saved.Reset();
    saved.store().SetDirectory({});
    state.SetIterationTime(times.longest / 1000.0);
    worst.longest = std::max(worst.longest, times.longest);
    worst.longestHeroTurn = std::max(worst.longestHeroTurn, times.longestHeroTurn);
    worst.longestTap = std::max(worst.longestTap, times.longestTap);
    worst.taps += times.taps;
    worst.tapCount += times.tapCount;
    worst.total += times.total;
    worst.frames += times.frames;
  }
  std::filesystem::remove_all(dir);
  state.counters["longest_ms"] = worst.longest;
  state.counters["hero_turn_frame_ms"] = worst.longestHeroTurn;
  state.counters["mean_frame_ms"] = worst.frames ? worst.total / worst.frames : 0.0;
  state.counters["tap_ms"] = worst.tapCount ? worst.taps / worst.tapCount : 0.0;
  state.counters["longest_tap_ms"] = worst.longestTap;
}
BENCHMARK(BM_WindowSessionFrames)
    ->Arg(2)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("record")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace sh
