// What the window pays at every hero turn to keep the run safe: the board's text into the
// persistent record, and the record onto the disk (0), or only handed to the writer thread as
// the window does (1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "board/GameController.h"
#include "platform/engine/Log.h"
#include "world/HeadlessGame.h"
#include "world/PersistentDataJson.h"
#include "world/PersistentDataManager.h"
#include "world/SaveStateManager.h"

namespace {

void BM_HeroTurnSaveWithRecordOnDisk(benchmark::State& state) {
  sh::Log::SetLevel(sh::LogLevel::Error);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("shieldhook-save-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    sh::HeadlessGame game;
    sh::NewBoardOptions options;
    options.depth = 5;
    std::string error;
    if (!game.StartNew(options, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    sh::PersistentDataManager& record = sh::PersistentDataManager::Instance();
    record.store().SetDirectory(dir);
    record.SetBackgroundWrites(state.range(0) != 0);
    sh::RoutineOwner owner;
    owner.StartCoroutine(record.CoInit());
    game.engine().RunFrames(2);
    if (!record.isInit) {
      state.SkipWithError("the record did not open");
      return;
    }
    // A later turn of the depth: the saved text carries the depth's first turn for the retry.
    sh::GameController& gc = game.gc();
    gc.retryJson = sh::ToJson(sh::SaveStateManager::BuildGameState(gc));
    for (auto _ : state) sh::SaveStateManager::Instance().SaveGameState();
    record.SetBackgroundWrites(false);
    state.counters["record_bytes"] =
        static_cast<double>(std::filesystem::file_size(record.store().Path("KeloSave")));
    // The other benchmarks run with no record on disk, as they always have.
    record.Reset();
    record.store().SetDirectory({});
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeroTurnSaveWithRecordOnDisk)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("background")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
