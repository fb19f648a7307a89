// Opening the Runs screen: the run index of 10,000 runs read and its statistics counted, and the
// screen itself from the tap to its list filled (the target is under 50 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "sim/RunIndex.h"
#include "sim/RunStats.h"
#include "sim/RunsScreen.h"

namespace {

// The index is written once before the clock starts; each pass then reads the whole file afresh
// and counts its statistics.
void BM_OpenRunIndexOf10000Runs(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  // The process id in the name keeps two benchmark processes running at once out of each other's
  // folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("shieldhook-run-index-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = sh::RunIndexPath(dir);
  const char* modes[] = {"daily", "normal", "expert", "odysee"};
  const char* causes[] = {"lava", "spike", "bomb", "melee", "ranged"};
  const auto first = std::chrono::sys_days{std::chrono::year{2000} / 1 / 1};
  std::string text;
  for (int i = 0; i < 10000; ++i) {
    sh::RunEntry e;
    // Three runs share a day: runs 0 to 2 fall on 2000-01-01, and run 9999 falls alone 3333 days
    // later, on 2009-02-15.
    e.date = sh::FormatRunDate(first + std::chrono::days{i / 3});
    e.mode = modes[i % 4];
    e.result = i % 5 == 0 ? "win" : "loss";
    e.depth = 1 + i % 10;
    e.chain = i % 40;
    // Run 7 is a loss at depth 8 with chain 7 and scores 100000 + 8000 + 7 = 108007. The highest
    // loss stays below 200000, so every win scores above every loss.
    e.combinedScore = (i % 5 == 0 ? 2 : 1) * 100000 + e.depth * 1000 + e.chain;
    e.cause = causes[i % 5];
    // The added run number makes each name unique. These names stand only in the index, as no
    // replay file is written here.
    e.replay =
        "20000101-000000-" + std::string(e.mode) + "-" + std::to_string(100000 + i) + ".json";
    e.starred = i % 100 == 0;
    text += sh::FormatRunLine(e) + "\n";
  }
  if (!sh::AtomicWriteFile(file, text)) {
    state.SkipWithError("index not written");
    return;
  }
  for (auto _ : state) {
    std::vector<sh::RunEntry> runs = sh::ReadRunIndex(file);
    sh::RunStats stats = sh::ComputeRunStats(runs, "2009-02-12");
    benchmark::DoNotOptimize(runs.data());
    benchmark::DoNotOptimize(stats.longestChain);
    // A read that drops lines would look faster, so the count is checked on every pass.
    if (runs.size() != 10000) state.SkipWithError("runs lost");
  }
  // Items are runs, not passes, so the reported rate is runs read and counted per second.
  state.SetItemsProcessed(state.iterations() * 10000);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenRunIndexOf10000Runs)->Unit(benchmark::kMillisecond);

// The screen as the menu opens it: the index and the folder (the 200 replays kept) read on its
// thread, then the statistics, the filter and the rows in view, frame after frame until filled.
void BM_OpenRunsScreenWith10000Runs(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("shieldhook-runs-screen-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string text;
  for (int i = 0; i < 10000; ++i) {
    sh::RunEntry e;
    e.date = "2026-05-01";
    e.mode = i % 2 ? "normal" : "daily";
    e.result = "loss";
    e.depth = 1 + i % 10;
    e.cause = "lava";
    e.replay = "run-" + std::to_string(i) + ".json";
    text += sh::FormatRunLine(e) + "\n";
    // Runs 9800 to 9999 get a file, 200 in all; run 9799 and those before it have only their line
    // in the index.
    if (i >= 9800) sh::AtomicWriteFile(dir / e.replay, "{}");
  }
  if (!sh::AtomicWriteFile(sh::RunIndexPath(dir), text)) {
    state.SkipWithError("index not written");
    return;
  }
  // Engine and anchor serve all passes; only the screen is opened anew.
  sh::Engine engine;
  sh::Node* anchor = engine.sceneRoot->CreateChild("mainAnchor");
  for (auto _ : state) {
    sh::RunsScreen* screen = sh::RunsScreen::Display(anchor, dir, "2026-05-02");
    if (!screen) {
      state.SkipWithError("the screen did not open");
      break;
    }
    while (!screen->Loaded()) engine.Step();
    if (screen->Shown().size() != 10000) state.SkipWithError("runs lost");
    // Closing the screen is kept off the clock. Detach hands over the node, and the reset destroys
    // it, so screens do not pile up under the anchor and the screen pointer must not be used
    // afterwards. The two frames then run without it before the next opening is timed.
    state.PauseTiming();
    if (auto owned = screen->node()->Detach()) owned.reset();
    engine.RunFrames(2);
    state.ResumeTiming();
  }
  // Leaving the loop early because a screen did not open still reaches this removal.
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenRunsScreenWith10000Runs)->Unit(benchmark::kMillisecond);

}  // namespace
