// One action back in the replay viewer: the run replayed from its start to the action before,
// on the engine the window draws, without a frame drawn and without a sound (the recorded
// ten-depth run, 150 actions, back from its end).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sim/Replay.h"
#include "sim/ReplayViewer.h"

namespace {

void BM_ViewerOneActionBackAtTheEndOf150(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  std::ifstream in(SH_TESTS_DIR "/replays/bot-normal-10-depths.json");
  std::stringstream text;
  text << in.rdbuf();
  sh::Replay replay;
  std::string error;
  if (!sh::ParseReplay(text.str(), replay, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  sh::Engine engine;
  sh::Node* root = engine.sceneRoot->CreateChild("ReplayScene");
  auto* viewer = root->AddComponent<sh::ReplayViewer>();
  if (!viewer->Open(engine, replay, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const size_t last = replay.actions.size() - 1;
  for (auto _ : state) {
    if (!viewer->Seek(last)) {
      state.SkipWithError(viewer->Failure().c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(last));
  viewer->Close();
}
BENCHMARK(BM_ViewerOneActionBackAtTheEndOf150)->Unit(benchmark::kMillisecond);

}  // namespace
