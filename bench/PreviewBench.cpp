// What one cell's action preview costs: the action played ahead on the look-ahead copy up to the
// end of the hero's action, on a quiet first board and on the busy odyssee day 12. The target is
// at most 2 ms a cell; the window also keeps each cell's preview for the turn.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "board/GameController.h"
#include "sim/ActionPreviewer.h"

namespace {

using A = sh::GameController::ActiveAction;

void PreviewEveryCell(benchmark::State& state, const sh::NewBoardOptions& options) {
  sh::SimSession board;
  std::string error;
  if (!board.New(options, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<std::pair<A, std::pair<int, int>>> targets;
  const std::pair<sh::SimAction, A> buttons[] = {{sh::SimAction::leap, A::leap},
                                                 {sh::SimAction::bash, A::shield},
                                                 {sh::SimAction::throwShield, A::throwShield},
                                                 {sh::SimAction::dash, A::dash},
                                                 {sh::SimAction::hook, A::hook}};
  for (auto [action, button] : buttons)
    for (auto cell : board.Legal(action)) targets.push_back({button, cell});
  if (targets.empty()) {
    state.SkipWithError("the board offers no action");
    return;
  }
  sh::ActionPreviewer previewer;
  size_t next = 0;
  for (auto _ : state) {
    const auto& [button, cell] = targets[next++ % targets.size()];
    auto preview = previewer.Preview(board.game().gc(), board.game().engine(), button, cell.first,
                                     cell.second, error);
    benchmark::DoNotOptimize(preview);
  }
  state.counters["cells"] = static_cast<double>(targets.size());
}

void BM_PreviewDepth1(benchmark::State& state) {
  PreviewEveryCell(state, {.mode = "normal", .engineSeed = 5});
}
BENCHMARK(BM_PreviewDepth1)->Unit(benchmark::kMicrosecond);

void BM_PreviewOdyseeDay12(benchmark::State& state) {
  PreviewEveryCell(state, {.mode = "odysee", .engineSeed = 4, .day = 12});
}
BENCHMARK(BM_PreviewOdyseeDay12)->Unit(benchmark::kMicrosecond);

}  // namespace
