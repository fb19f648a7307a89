// Wrapping a hostile text: one word of 1 KB, 4 KB (the most a label shows) and 100 KB, with the
// game's fonts at a promotion description's size and width. Target: the 100 KB word under 2 ms
// (a frame's text work stays a few milliseconds whatever the input); time grows with the length.
#include <benchmark/benchmark.h>

#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/text/FontChain.h"

namespace sh {
namespace {

void BM_WrapOneLongWord(benchmark::State& state) {
  SdlSession session(false);
  OffscreenTarget target(720, 1280);
  if (!session.Ok() || !target.Ok()) {
    state.SkipWithError("SDL could not start");
    return;
  }
  TextRenderer text(target.Renderer(), FontFallbackChain("English"));
  if (!text.HasFont()) {
    state.SkipWithError("no font");
    return;
  }
  const std::string word(static_cast<size_t>(state.range(0)), 'W');
  size_t lines = 0;
  for (auto _ : state) {
    std::vector<std::string> wrapped = text.WrapLines(word, 36, 780);
    lines = wrapped.size();
    benchmark::DoNotOptimize(wrapped);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_WrapOneLongWord)->Arg(1024)->Arg(4096)->Arg(100 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sh
