// One drawn frame of a busy board (the last depth, effects going off) at phone
// size, offscreen with SDL's software renderer. Target: under 4 ms (median).
#include <benchmark/benchmark.h>

#include "board/GameController.h"
#include "platform/assets/AssetPaths.h"
#include "platform/sdl/ClipSet.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "world/HeadlessGame.h"

namespace sh {
namespace {

void BM_RenderBusyBoardFrame(benchmark::State& state) {
  SdlSession session(false);
  OffscreenTarget target(720, 1280);
  if (!session.Ok() || !target.Ok()) {
    state.SkipWithError("SDL could not start");
    return;
  }
  HeadlessGame game;
  std::string error;
  if (!game.StartNew({.mode = "normal", .engineSeed = 3, .depth = 10}, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  GameController& gc = game.gc();
  // Effects going off everywhere, as after a bomb blast and a leap stun.
  auto burst = [&gc] {
    for (int x = 0; x < GameController::gridWidth; x += 2)
      for (int y = 0; y < GameController::gridHeight; y += 3) {
        Vec3 at = GameController::TilePosition(x, y);
        const char* name = (x + y) % 4 == 0 ? "bombParticle" : "leapParticle";
        gc.SpawnEffect(name, gc.tileAnchor, at, 90);
      }
  };
  for (int x = 1; x < GameController::gridWidth; x += 3)
    gc.SpawnEffect("stunParticleLoop", gc.unitAnchor, GameController::UnitPosition(x, 4), 91);
  ClipSet clips;
  clips.Load(AssetsDir() / "clips");
  SdlRenderer renderer(target.Renderer(), &clips);
  Engine& engine = game.engine();
  // Warm the rasters once, as the first frames of a board do.
  renderer.Render(*engine.sceneRoot, engine.Time());
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (frame++ % 30 == 0) burst();
    SdlApp::StepGame(engine, clips);
    state.ResumeTiming();
    renderer.Render(*engine.sceneRoot, engine.Time());
  }
  state.counters["items"] = static_cast<double>(renderer.LastStats().items);
  state.counters["particles"] = static_cast<double>(renderer.LastStats().particles);
}
BENCHMARK(BM_RenderBusyBoardFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace sh
