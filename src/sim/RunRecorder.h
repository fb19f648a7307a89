#pragma once
// Records every run played in the window as a replay file in the data folder, so any run can
// be played again headless and give the same result, and each finished run as a line of the run
// index beside them. A run closed and resumed later stays one replay from its first board.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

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
  // Replays of the mode, newest first, in which a resumed board is looked for after the one the
  // recorder itself played last.
  static constexpr size_t kResumeCandidates = 3;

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

  // A resumed run is looked for, on a thread of its own, in the run it goes on from (the run
  // recorded last, else the mode's newest replays): where a replay leaves the resumed board as
  // its last save at its end (or before its last step, the action of a turn the game closed
  // in), the run's replay becomes that one up to there, a resume step and what is
  // played after, written to that replay's file, so the whole run plays from its first board
  // and its score can be proven. Where none does, the run starts from the saved board as before.
  // Until the answer nothing is written and a run that ends waits with its index line.
  // Takes the answer on the game thread once there is one.
  void Poll();
  bool Linking() const { return link_ != nullptr; }
  // Waits for the answer and takes it (quitting, or another run starting meanwhile).
  void FinishLinking();

 private:
  struct Link;
  void Take();
  void Write();
  void Warn(const std::string& why);
  // Removes the oldest replays beyond the kept number.
  static void Prune(const std::filesystem::path& folder);
  RunEntry Finished(const GameController& gc) const;

  std::filesystem::path folder_;
  std::function<uint64_t()> nextSeed_;
  RecordWriter* writer_ = nullptr;
  std::optional<Replay> current_;
  std::filesystem::path file_;
  bool warned_ = false;
  bool practice_ = false;  // a past day's daily played again
  std::shared_ptr<Link> link_;
  std::thread linker_;
  std::optional<RunEntry> ended_;  // the run ended while its link was looked for
};

// Where the window keeps its replays: "replays" in the data folder.
std::filesystem::path ReplayFolder();

}  // namespace sh
