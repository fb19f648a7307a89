#include "sim/RunRecorder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <set>
#include <system_error>
#include <vector>

#include "board/DailySeed.h"
#include "board/EnumNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/QuietThread.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataPaths.h"
#include "world/DailyPractice.h"
#include "world/Score.h"

namespace sh {

namespace {

// The board's `shield` is the simulator's `bash`. Anything that is not a hero action, such as
// idle, gives nullopt, and OnHeroAction skips it.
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

// Fixed width with the largest unit first, so that sorting the file names as text sorts them by
// time, which Prune relies on.
std::string LocalStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

struct RunRecorder::Link {
  // Asked on the game thread before the thread starts.
  std::string saved;  // the board the run resumed from
  std::string mode;
  std::optional<Replay> last;  // the run recorded last, and its file
  std::filesystem::path lastFile;
  std::filesystem::path folder;
  bool prune = false;  // the old replays are pruned on the link's thread, before its search
  // Answered on the link's thread.
  std::optional<Replay> before;  // the run up to the resumed board, and its file
  std::filesystem::path file;
  std::atomic<bool> done = false;

  bool Try(const Replay& replay, const std::filesystem::path& from) {
    if (replay.options.mode != mode) return false;
    const std::optional<size_t> steps = StepsBeforeSaved(replay, saved);
    // A closed game loses at most the action of the turn it saved last. A board from further
    // back (a record put back from elsewhere) is not the end of this replay, which stays whole.
    if (!steps || *steps + 1 < replay.actions.size()) return false;
    before = replay;
    before->actions.resize(*steps);
    file = from;
    return true;
  }

  void Find() {
    if (last && Try(*last, lastFile)) return;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    const std::string ofMode = "-" + mode + "-";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const std::filesystem::path& f = entry.path();
      if (f.extension() == ".json" && f != lastFile &&
          f.filename().string().find(ofMode) != std::string::npos)
        files.push_back(f);
    }
    // Names begin with the local time: the newest first.
    std::sort(files.rbegin(), files.rend());
    if (files.size() > kResumeCandidates) files.resize(kResumeCandidates);
    for (const std::filesystem::path& f : files) {
      int err = 0;
      const std::optional<std::string> text = ReadWholeFile(f, err, Replay::kMaxBytes);
      Replay replay;
      std::string error;
      if (text && ParseReplay(*text, replay, error) && Try(replay, f)) return;
    }
  }
};

std::filesystem::path ReplayFolder() { return UserDataDir() / "replays"; }

RunRecorder::RunRecorder(std::filesystem::path folder, std::function<uint64_t()> nextSeed,
                         RecordWriter* writer)
    : folder_(std::move(folder)), nextSeed_(std::move(nextSeed)), writer_(writer) {}

RunRecorder::~RunRecorder() {
  if (GameController::runObserver == this) GameController::runObserver = nullptr;
  FinishLinking();
}

// Stores the bare address and replaces any observer set before, so the recorder must not move
// while attached.
void RunRecorder::Attach() { GameController::runObserver = this; }

void RunRecorder::OnRunStart(GameController& gc, const std::string* start) {
  // The answer still due belongs to the run before.
  FinishLinking();
  std::optional<Replay> last = std::move(current_);
  const std::filesystem::path lastFile = std::move(file_);
  current_.reset();
  file_.clear();
  ended_.reset();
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
  // Listing a large folder is no work for a frame: with the window's writer the pruning goes to
  // a thread, ahead of what reads the folder there (the search for a resumed run's replay, or
  // the writer's first write of this run).
  const bool links = start && mode != "daily";
  if (!writer_)
    Prune(folder_);
  else if (!links)
    writer_->SubmitTask([folder = folder_] { Prune(folder); });
  if (!links) return;
  auto link = std::make_shared<Link>();
  link->prune = writer_ != nullptr;
  link->saved = *start;
  link->mode = mode;
  if (last && last->options.mode == mode) {
    link->last = std::move(last);
    link->lastFile = lastFile;
  }
  link->folder = folder_;
  link_ = link;
  // Its own engine, board and record: nothing it plays meets the game's.
  linker_ = std::thread([link] {
    QuietThread quiet;
    if (link->prune) Prune(link->folder);
    link->Find();
    link->done = true;
  });
}

void RunRecorder::Poll() {
  if (link_ && link_->done) Take();
}

void RunRecorder::FinishLinking() {
  if (link_) Take();
}

void RunRecorder::Take() {
  if (linker_.joinable()) linker_.join();
  const std::shared_ptr<Link> link = std::move(link_);
  link_.reset();
  if (current_ && link->before) {
    Replay run = std::move(*link->before);
    run.actions.push_back(ReplayStep{.resume = true, .engineSeed = current_->options.engineSeed});
    run.actions.insert(run.actions.end(), current_->actions.begin(), current_->actions.end());
    current_ = std::move(run);
    file_ = link->file;
    Log::Info("Resumed run goes on in {0}", file_.filename().string());
  }
  if (current_ && !current_->actions.empty()) Write();
  if (ended_) {
    ended_->replay = file_.filename().string();
    Log::Info("Replay saved: {0}", file_.string());
    AppendRunEntry(folder_, *ended_, writer_);
    ended_.reset();
  }
}

void RunRecorder::OnHeroAction(GameController&, GameController::ActiveAction action, int x, int y) {
  Poll();
  std::optional<SimAction> step = ToSimAction(action);
  if (!current_ || !step) return;
  current_->actions.push_back(ReplayStep{.action = *step, .x = x, .y = y});
  Write();
}

void RunRecorder::OnRetry(GameController&) {
  Poll();
  if (!current_) return;
  current_->actions.push_back(ReplayStep{.retry = true});
  Write();
}

void RunRecorder::OnAbandon(GameController&) {
  Poll();
  if (!current_) return;
  current_->actions.push_back(ReplayStep{.abandon = true});
  Write();
}

void RunRecorder::OnRunEnd(GameController& gc, bool) {
  Poll();
  if (!current_ || current_->actions.empty()) return;
  if (Linking()) {
    // Its file is known once the link is.
    ended_ = Finished(gc);
    return;
  }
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
  e.date = day ? FormatRunDate(*day) : LocalRunDate();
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
  if (Linking()) return;  // the file it goes to is not known yet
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

void RunRecorder::Prune(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
      files.push_back(entry.path());
  if (files.size() < kKeptReplays) return;
  std::set<std::string> starred;
  for (const RunEntry& run : ReadRunIndex(RunIndexPath(folder)))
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
