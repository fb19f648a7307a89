// How long building a board and running it to the hero's first turn takes.
#include <benchmark/benchmark.h>

#include "board/GameController.h"
#include "platform/engine/Log.h"
#include "world/HeadlessGame.h"
#include "world/OdyseeMenuController.h"

namespace {

// Rebuilds the board again and again inside one game, so the cost of creating the game stays
// outside the loop.
void BM_RebuildBoardToFirstHeroTurn(benchmark::State& state, const char* mode) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  sh::HeadlessGame game;
  sh::NewBoardOptions options;
  options.mode = mode;
  // A fixed date keeps the input the same on whichever day the benchmark runs.
  options.date = "2026-12-18";
  std::string error;
  if (!game.StartNew(options, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  sh::GameController& gc = game.gc();
  const bool odysee = std::string_view(mode) == "odysee";
  for (auto _ : state) {
    // The turn routine of the previous board is stopped before the restart begins, so that it
    // cannot go on beside the routine that rebuilds the board.
    gc.StopCoroutine(gc.NextTurnCoroutine);
    gc.StartCoroutine(gc.CoRestart());
    if (!game.RunToHeroTurn()) {
      state.SkipWithError("no hero turn");
      break;
    }
    // The player embarks on the odyssee's day, and its panel goes back to the pool.
    if (odysee) {
      // Only a panel whose button can still be pressed is confirmed. This happens on the clock, so
      // the odysee figure includes the search for panels and the press.
      std::vector<sh::OdyseeMenuController*> panels;
      gc.gameAnchor->GetComponentsInChildren(panels);
      for (sh::OdyseeMenuController* panel : panels)
        if (panel->okButton.collider && panel->okButton.collider->enabled) panel->Ok();
    }
    benchmark::DoNotOptimize(gc.units.size());
  }
}
BENCHMARK_CAPTURE(BM_RebuildBoardToFirstHeroTurn, normal, "normal");
BENCHMARK_CAPTURE(BM_RebuildBoardToFirstHeroTurn, daily, "daily");
BENCHMARK_CAPTURE(BM_RebuildBoardToFirstHeroTurn, odysee, "odysee");

void BM_NewGameToFirstHeroTurn(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  for (auto _ : state) {
    // The game is built and destroyed within each pass, so both are timed, unlike in the rebuild
    // benchmark above.
    sh::HeadlessGame game;
    sh::NewBoardOptions options;
    std::string error;
    if (!game.StartNew(options, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(game.gc().units.size());
  }
}
BENCHMARK(BM_NewGameToFirstHeroTurn);

}  // namespace
