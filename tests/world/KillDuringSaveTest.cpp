// A game killed while it saves (a phone that runs out of battery, a player who swipes the game
// away) loses at most the save it was making: the record, the preferences and the replay load
// afterwards, and none is older than the last save that completed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/CorruptCopies.h"
#include "platform/storage/Preferences.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

// The child: saves the record and the preferences over and over, and after each pair has
// completed tells the parent its number through `report`. The window's way (`replay` given):
// the record and the replay are made and written on the writer thread, and a save counts as
// completed once the writer has them on disk. Never returns.
[[noreturn]] void SaveForever(const fs::path& prefsFile, int report,
                              const std::optional<fs::path>& replay) {
  Log::SetLevel(LogLevel::Off);
  PersistentDataManager& record = PersistentDataManager::Instance();
  record.Reset();
  record.Init();
  record.SetBackgroundWrites(replay.has_value());
  Preferences prefs(prefsFile);
  // A record of some size, as a real board makes, so that a kill can land inside a write.
  const std::string board(20000, 'b');
  for (int n = 1;; ++n) {
    record.SaveGameState(std::to_string(n) + ":" + board, "normal");
    if (replay)
      record.writer().SubmitFile(*replay, [n, &board] {
        return nlohmann::json{{"actions", n}, {"start", board}}.dump();
      });
    record.FlushWrites();
    prefs.SetInt("saves", n);
    prefs.SetString("filler", board);
    prefs.Save();
    if (::write(report, &n, sizeof n) != sizeof n) ::_exit(3);
  }
}

// The number of the last save the child reported before it died; 0 when none completed.
int LastCompleted(int report) {
  int last = 0;
  int n = 0;
  while (::read(report, &n, sizeof n) == sizeof n) last = n;
  return last;
}

TEST(KillDuringSave, RecordAndPreferencesSurviveAKillAtAnyMoment) {
  PersistentDataManager& record = PersistentDataManager::Instance();
  const fs::path dir = record.store().Directory();
  const fs::path prefsFile = dir / "preferences.json";
  const fs::path replayFile = dir / "replays" / "run.json";
  std::mt19937 rng(20261224);
  std::uniform_int_distribution<int> delayUs(0, 30000);
  int savesSeen = 0;
  for (int trial = 0; trial < 60; ++trial) {
    // Every third trial saves the window's way, the record and the replay on the writer thread.
    const bool windowWay = trial % 3 == 2;
    SCOPED_TRACE("trial " + std::to_string(trial) + (windowWay ? ", the window's way" : ""));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      SaveForever(prefsFile, pipeEnds[1],
                  windowWay ? std::optional<fs::path>(replayFile) : std::nullopt);
    }
    ::close(pipeEnds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
    const int last = LastCompleted(pipeEnds[0]);
    ::close(pipeEnds[0]);
    savesSeen += last;

    LogCapture log;
    Preferences prefs(prefsFile);
    EXPECT_GE(prefs.GetInt("saves", 0), last);
    record.Reset();
    record.Init();
    const std::optional<std::string> board = record.GetSaveGame("normal");
    if (last > 0) {
      ASSERT_TRUE(board.has_value());
      EXPECT_GE(std::stoi(board->substr(0, board->find(':'))), last);
    }
    EXPECT_TRUE(CorruptCopies(prefsFile).empty()) << "a torn preferences file";
    EXPECT_TRUE(CorruptCopies(record.store().Path(PersistentDataManager::saveFileName)).empty())
        << "a torn record";
    EXPECT_FALSE(log.Contains("cannot be used")) << "a torn copy of the record";
    if (windowWay && last > 0) {
      int err = 0;
      const std::optional<std::string> text = ReadWholeFile(replayFile, err, 1u << 20);
      ASSERT_TRUE(text.has_value()) << "the replay is gone";
      const nlohmann::json replay = nlohmann::json::parse(*text, nullptr, false);
      ASSERT_TRUE(replay.is_object()) << "a torn replay";
      EXPECT_GE(replay["actions"].get<int>(), last);
    }
  }
  record.Reset();
  EXPECT_GT(savesSeen, 0) << "no trial let a save complete: the kills came too early";
}

}  // namespace
}  // namespace sh
