// Opening the Runs screen: the run index of 10,000 runs read and its statistics counted (the
// target is under 50 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "sim/RunIndex.h"
#include "sim/RunStats.h"

namespace {

void BM_OpenRunIndexOf10000Runs(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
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
    e.date = sh::FormatRunDate(first + std::chrono::days{i / 3});
    e.mode = modes[i % 4];
    e.result = i % 5 == 0 ? "win" : "loss";
    e.depth = 1 + i % 10;
    e.chain = i % 40;
    e.combinedScore = (i % 5 == 0 ? 2 : 1) * 100000 + e.depth * 1000 + e.chain;
    e.cause = causes[i % 5];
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
    if (runs.size() != 10000) state.SkipWithError("runs lost");
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenRunIndexOf10000Runs)->Unit(benchmark::kMillisecond);

}  // namespace
