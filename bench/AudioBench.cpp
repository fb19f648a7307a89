/*
 * Times the rendering of the default sound recipes: effects alone, loops alone, then both in one
 * pass on the calling thread. The three benchmarks share one recipe book, which is loaded by the
 * first call that asks for it, inside the timed loop of the benchmark that runs first, and is only
 * read after that.
 */
#include <benchmark/benchmark.h>

#include "platform/sound/SoundRecipes.h"
#include "platform/sound/SoundSynth.h"

namespace sh {
namespace {

// Start-up synthesis of the shipped sound set; the target is well under a second on one core.
const RecipeBook& Book() {
  static const RecipeBook book = LoadRecipes(DefaultRecipesFile());
  return book;
}

void BM_SynthesiseEffects(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& [name, recipe] : Book().effects)
      benchmark::DoNotOptimize(synth::RenderEffect(recipe));
  // Sounds rendered in one pass, not a rate: the time per iteration divided by this gives the mean
  // cost of one effect.
  state.counters["sounds"] = static_cast<double>(Book().effects.size());
}
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMillisecond);

void BM_SynthesiseLoops(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& [name, recipe] : Book().loops)
      benchmark::DoNotOptimize(synth::RenderLoop(recipe));
  state.counters["loops"] = static_cast<double>(Book().loops.size());
}
BENCHMARK(BM_SynthesiseLoops)->Unit(benchmark::kMillisecond);

void BM_SynthesiseEverySound(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& [name, recipe] : Book().effects)
      benchmark::DoNotOptimize(synth::RenderEffect(recipe));
    for (const auto& [name, recipe] : Book().loops)
      benchmark::DoNotOptimize(synth::RenderLoop(recipe));
  }
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sh
