#include "sim/RunRecorder.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>
#include <system_error>
#include <vector>

#include "board/DailySeed.h"
#include "board/EnumNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataPaths.h"
#include "world/DailyPractice.h"
#include "world/Score.h"

namespace sh {

namespace {

std::optional<SimAction> ToSimAction(GameController::ActiveAction action) {
  using A = GameController::ActiveAction;
  switch (action) {
    case A::leap:
      return SimAction::leap;
    case A::shield:
      return SimAction::bash;
    case A::throwShield:
      return SimAction::throwShield;
    case A::dash:
      return SimAction::dash;
    case A::hook:
      return SimAction::hook;
    default:
      return std::nullopt;
  }
}

std::string LocalDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::string LocalStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

std::filesystem::path ReplayFolder() { return UserDataDir() / "replays"; }

RunRecorder::RunRecorder(std::filesystem::path folder, std::function<uint64_t()> nextSeed,
                         RecordWriter* writer)
    : folder_(std::move(folder)), nextSeed_(std::move(nextSeed)), writer_(writer) {}

RunRecorder::~RunRecorder() {
  if (GameController::runObserver == this) GameController::runObserver = nullptr;
}

void RunRecorder::Attach() { GameController::runObserver = this; }

void RunRecorder::OnRunStart(GameController& gc, const std::string* start) {
  current_.reset();
  file_.clear();
  warned_ = false;
  const std::string mode = gc.Mode();
  // The lesson is scripted, not a run to replay.
  if (mode == "tutorial") return;
  Replay replay;
  replay.options.mode = mode;
  Engine& engine = Engine::Instance();
  std::optional<uint64_t> daysSeed;
  practice_ = mode == "daily" && IsDailyPractice();
  if (mode == "daily") {
    const std::string fixed = DailyRunDayText();
    replay.options.date = fixed.substr(0, fixed.find(' '));
    // Every player's daily draws from the same random: the day's.
    daysSeed = DailyEngineSeedFromText(fixed);
  }
  replay.options.engineSeed = daysSeed ? *daysSeed : nextSeed_();
  engine.random.Seed(replay.options.engineSeed);
  if (mode == "odysee") replay.options.day = std::max(1, engine.prefs.GetInt("odyseeLevel", 1));
  if (start) replay.start = *start;
  current_ = std::move(replay);
  file_ = folder_ / (LocalStamp() + "-" + mode + "-" +
                     std::to_string(current_->options.engineSeed) + ".json");
  Prune();
}

void RunRecorder::OnHeroAction(GameController&, GameController::ActiveAction action, int x, int y) {
  std::optional<SimAction> step = ToSimAction(action);
  if (!current_ || !step) return;
  current_->actions.push_back(ReplayStep{.action = *step, .x = x, .y = y});
  Write();
}

void RunRecorder::OnRetry(GameController&) {
  if (!current_) return;
  current_->actions.push_back(ReplayStep{.retry = true});
  Write();
}

void RunRecorder::OnAbandon(GameController&) {
  if (!current_) return;
  current_->actions.push_back(ReplayStep{.abandon = true});
  Write();
}

void RunRecorder::OnRunEnd(GameController& gc, bool) {
  if (!current_ || current_->actions.empty()) return;
  Write();
  Log::Info("Replay saved: {0}", file_.string());
  // A loss that is then retried ends again later: its new line replaces this one when read.
  AppendRunEntry(folder_, Finished(gc), writer_);
}

RunEntry RunRecorder::Finished(const GameController& gc) const {
  RunEntry e;
  e.mode = current_->options.mode;
  // A daily belongs to its day, whenever it was played: the streak counts days of dailies.
  std::optional<std::chrono::sys_days> day;
  if (e.mode == "daily") day = ParseRunDate(current_->options.date);
  e.date = day ? FormatRunDate(*day) : LocalDate();
  e.result = gc.runAbandoned ? "abandoned" : gc.runWon ? "win" : "loss";
  // The run has not yet taken expert's offset off its depth.
  e.depth = e.mode == "expert" ? std::max(1, gc.depth - 6) : gc.depth;
  e.chain = gc.maxChainedKill;
  e.combinedScore = GetCombinedScore(gc.runWon ? 2 : 1, e.depth, e.chain);
  e.cause = std::string(Name(gc.playerDeathType));
  e.replay = file_.filename().string();
  e.practice = practice_;
  return e;
}

// Written after every action: a run cut short by a crash or a quit keeps its replay so far.
void RunRecorder::Write() {
  if (writer_) {
    // A write that failed on the writer thread is told at the next one.
    if (std::optional<std::string> why = writer_->TakeFailure(file_)) Warn(*why);
    writer_->SubmitFile(file_, [replay = *current_] { return ReplayToJson(replay); });
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::string error;
  if (!AtomicWriteFile(file_, ReplayToJson(*current_), &error)) Warn(error);
}

void RunRecorder::Warn(const std::string& why) {
  if (warned_) return;
  warned_ = true;  // once a run: a folder that cannot be written stays so
  Log::Warning("Replay not saved: {0}", why);
}

void RunRecorder::Prune() {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
      files.push_back(entry.path());
  if (files.size() < kKeptReplays) return;
  std::set<std::string> starred;
  for (const RunEntry& run : ReadRunIndex(RunIndexPath(folder_)))
    if (run.starred) starred.insert(run.replay);
  std::erase_if(files, [&](const std::filesystem::path& f) {
    return starred.count(f.filename().string()) > 0;
  });
  if (files.size() < kKeptReplays) return;
  // Names begin with the local time, so name order is age order.
  std::sort(files.begin(), files.end());
  for (size_t i = 0; i + kKeptReplays <= files.size(); ++i) std::filesystem::remove(files[i], ec);
}

}  // namespace sh
