#pragma once
// Records every run played in the window as a replay file in the data folder, so any run can
// be played again headless and give the same result, and each finished run as a line of the run
// index beside them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "board/RunObserver.h"
#include "platform/storage/RecordWriter.h"
#include "sim/Replay.h"
#include "sim/RunIndex.h"

namespace sh {

class RunRecorder : public RunObserver {
 public:
  // Newest files kept in the folder; older ones are removed as new runs begin. Starred runs are
  // kept whatever their age and do not count against the limit.
  static constexpr size_t kKeptReplays = 200;

  // `nextSeed` gives each run's engine seed: the run reseeds the engine random with it, so the
  // replay starts from a known state whatever the menus drew before. With a `writer`, the
  // replay's text is made and written on its thread (the window's, shared with the record), and
  // so is the index line; without one, before each call returns.
  RunRecorder(std::filesystem::path folder, std::function<uint64_t()> nextSeed,
              RecordWriter* writer = nullptr);
  ~RunRecorder() override;

  // Makes this the board's observer until destroyed.
  void Attach();

  void OnRunStart(GameController& gc, const std::string* start) override;
  void OnHeroAction(GameController& gc, GameController::ActiveAction action, int x, int y) override;
  void OnRetry(GameController& gc) override;
  void OnAbandon(GameController& gc) override;
  void OnRunEnd(GameController& gc, bool win) override;

  // The run being recorded (none in the lesson) and the file it goes to.
  const std::optional<Replay>& Current() const { return current_; }
  const std::filesystem::path& CurrentFile() const { return file_; }

 private:
  void Write();
  void Warn(const std::string& why);
  void Prune();
  RunEntry Finished(const GameController& gc) const;

  std::filesystem::path folder_;
  std::function<uint64_t()> nextSeed_;
  RecordWriter* writer_ = nullptr;
  std::optional<Replay> current_;
  std::filesystem::path file_;
  bool warned_ = false;
  bool practice_ = false;  // a past day's daily played again
};

// Where the window keeps its replays: "replays" in the data folder.
std::filesystem::path ReplayFolder();

}  // namespace sh
