/*
 * Reads, writes and plays back recorded runs. ParseReplay checks the text and builds a Replay,
 * OpenReplay sets up its first board in a session, and PlayStep applies one action at a time;
 * Outcome and OutcomeText then sum up where the run stands. Resume steps and StepsBeforeSaved also
 * depend on the saves that playing leaves in this thread's PersistentDataManager, so playing a
 * replay is not free of side effects there.
 */
#include "sim/Replay.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "board/EnumNames.h"
#include "board/GameController.h"
#include "sim/BoundedJson.h"
#include "world/PersistentDataManager.h"
#include "world/SaveStateManager.h"
#include "world/Score.h"

namespace sh {

namespace {

using nlohmann::json;

// Reads a required integer within lo and hi, both included. A number written as 3.0 is a float to
// the library and is refused. hi must not be negative, because it is cast to unsigned for the
// first check.
bool IntField(const json& j, const char* key, long long lo, long long hi, long long& out,
              std::string& error) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) {
    error = std::string("\"") + key + "\" must be an integer";
    return false;
  }
  // Unsigned values above int64 are read as unsigned; reject them before they wrap.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(hi)) {
    error = std::string("\"") + key + "\" is out of range";
    return false;
  }
  // Written before the range check, so the caller may use it only when the result is true.
  out = it->get<long long>();
  if (out < lo || out > hi) {
    error = std::string("\"") + key + "\" is out of range";
    return false;
  }
  return true;
}

// Appends to `out` as it goes, so a failure leaves the steps read so far in it; ParseReplay hands
// in a local replay that it drops in that case.
bool ParseSteps(const json& actions, std::vector<ReplayStep>& out, std::string& error) {
  if (!actions.is_array()) {
    error = "\"actions\" must be an array";
    return false;
  }
  for (size_t i = 0; i < actions.size(); ++i) {
    const json& a = actions[i];
    const std::string where = "action " + std::to_string(i) + ": ";
    if (!a.is_object() || !a.contains("action") || !a["action"].is_string()) {
      error = where + "needs {\"action\": NAME, \"x\": X, \"y\": Y}";
      return false;
    }
    ReplayStep step;
    // A resume carries its own seed and no cell, since the board is loaded again under that seed.
    if (a["action"] == "resume") {
      long long seed = 0;
      if (!IntField(a, "engineSeed", 0, std::numeric_limits<long long>::max(), seed, error)) {
        error = where + error;
        return false;
      }
      step.resume = true;
      step.engineSeed = static_cast<uint64_t>(seed);
      out.push_back(step);
      continue;
    }
    // These two act on the whole run, so they are taken before the action names are looked up, and
    // any x or y beside them is ignored.
    if (a["action"] == "retry" || a["action"] == "abandon") {
      (a["action"] == "retry" ? step.retry : step.abandon) = true;
      out.push_back(step);
      continue;
    }
    if (!SimSession::ParseAction(a["action"].get<std::string>(), step.action)) {
      error = where + "unknown action '" + a["action"].get<std::string>() + "'";
      return false;
    }
    long long x = 0;
    long long y = 0;
    // Every board action needs both coordinates, and they must lie on the grid.
    if (!IntField(a, "x", 0, GameController::gridWidth - 1, x, error) ||
        !IntField(a, "y", 0, GameController::gridHeight - 1, y, error)) {
      error = where + error;
      return false;
    }
    step.x = static_cast<int>(x);
    step.y = static_cast<int>(y);
    out.push_back(step);
  }
  return true;
}

// The board the game saved last for `mode` on this thread, as opening the game again finds it.
const std::string* SavedBoardOf(const std::string& mode) {
  for (const SaveGame& g : PersistentDataManager::Instance().generalSaveData.saveGames)
    if (g.gameMode == mode) return &g.saveStateJon;
  return nullptr;
}

}  // namespace

uint64_t NextRunSeed(uint64_t seed) {
  // SplitMix64's step and finaliser.
  uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // Dropping one bit keeps the seed below 2^63, the largest range ParseReplay accepts for
  // engineSeed, so a run started from it can be written out and read back.
  return z >> 1;
}

// Everything is gathered in a local Replay and moved to `out` at the very end, so a refused text
// leaves `out` as it was. Unknown keys are ignored.
bool ParseReplay(const std::string& text, Replay& out, std::string& error) {
  // Checked first, so an oversized text is never parsed.
  if (text.size() > Replay::kMaxBytes) {
    error = "replay: larger than " + std::to_string(Replay::kMaxBytes) + " bytes";
    return false;
  }
  const std::optional<json> parsed = ParseBoundedJson(text, error);
  if (!parsed) {
    error = "replay: " + error;
    return false;
  }
  const json& doc = *parsed;
  if (!doc.is_object()) {
    error = "replay: the top level must be an object";
    return false;
  }
  Replay r;
  long long number = 0;
  // With both limits set to kVersion, only that exact version passes.
  if (!IntField(doc, "version", Replay::kVersion, Replay::kVersion, number, error)) {
    error =
        "replay: " + error + " (this build reads version " + std::to_string(Replay::kVersion) + ")";
    return false;
  }
  if (!doc.contains("mode") || !doc["mode"].is_string()) {
    error = "replay: \"mode\" must be a string";
    return false;
  }
  r.options.mode = doc["mode"].get<std::string>();
  if (r.options.mode != "normal" && r.options.mode != "expert" && r.options.mode != "daily" &&
      r.options.mode != "odysee" && r.options.mode != "tutorial") {
    error = "replay: unknown mode '" + r.options.mode + "'";
    return false;
  }
  if (!IntField(doc, "engineSeed", 0, std::numeric_limits<long long>::max(), number, error)) {
    error = "replay: " + error;
    return false;
  }
  r.options.engineSeed = static_cast<uint64_t>(number);
  // Only the type is checked here, not whether the text is a real date.
  if (doc.contains("date")) {
    if (!doc["date"].is_string()) {
      error = "replay: \"date\" must be a string YYYY-MM-DD";
      return false;
    }
    r.options.date = doc["date"].get<std::string>();
  }
  // Optional, like the depth below: when the key is missing the default of the options stays.
  if (doc.contains("day")) {
    if (!IntField(doc, "day", 1, 100000, number, error)) {
      error = "replay: " + error;
      return false;
    }
    r.options.day = static_cast<int>(number);
  }
  if (doc.contains("depth")) {
    if (!IntField(doc, "depth", 0, 16, number, error)) {
      error = "replay: " + error;
      return false;
    }
    r.options.depth = static_cast<int>(number);
  }
  // Null and a missing key mean the same: the run starts on a new board instead of a saved one.
  if (doc.contains("start") && !doc["start"].is_null()) {
    if (!doc["start"].is_string()) {
      error = "replay: \"start\" must be the saved-board text or null";
      return false;
    }
    r.start = doc["start"].get<std::string>();
  }
  if (!doc.contains("actions")) {
    error = "replay: \"actions\" is missing";
    return false;
  }
  if (!ParseSteps(doc["actions"], r.actions, error)) {
    error = "replay: " + error;
    return false;
  }
  out = std::move(r);
  return true;
}

// The counterpart of ParseReplay. The date, day and depth are written only where they matter,
// while the seed and the start are always there, the start as null for a new run.
std::string ReplayToJson(const Replay& replay) {
  json doc = json::object();
  doc["version"] = Replay::kVersion;
  doc["mode"] = replay.options.mode;
  if (replay.options.mode == "daily") doc["date"] = replay.options.date;
  if (replay.options.mode == "odysee") doc["day"] = replay.options.day;
  if (replay.options.depth != 0) doc["depth"] = replay.options.depth;
  doc["engineSeed"] = replay.options.engineSeed;
  doc["start"] = replay.start ? json(*replay.start) : json(nullptr);
  json actions = json::array();
  // Tests the flags in the order resume, then retry or abandon, because `action` and the cell mean
  // nothing on such steps.
  for (const ReplayStep& s : replay.actions)
    if (s.resume)
      actions.push_back({{"action", "resume"}, {"engineSeed", s.engineSeed}});
    else if (s.retry || s.abandon)
      actions.push_back({{"action", s.retry ? "retry" : "abandon"}});
    else
      actions.push_back({{"action", SimSession::kActionNames[static_cast<size_t>(s.action)]},
                         {"x", s.x},
                         {"y", s.y}});
  doc["actions"] = std::move(actions);
  return doc.dump(2) + "\n";
}

// Remembers the old setting rather than assuming it was off, so an inner scope ending does not
// switch it off for an outer one.
KeepEveryTurn::KeepEveryTurn() : before_(SaveStateManager::Instance().keepsEveryTurn) {
  SaveStateManager::Instance().keepsEveryTurn = true;
}

KeepEveryTurn::~KeepEveryTurn() { SaveStateManager::Instance().keepsEveryTurn = before_; }

bool OpenReplay(const Replay& replay, SimSession& session, std::string& error) {
  // A saved board needs only the mode, seed and day beside it; the date and depth of the options
  // are used for a new run alone.
  return replay.start ? session.Load(*replay.start, replay.options.mode, replay.options.engineSeed,
                                     error, replay.options.day)
                      : session.New(replay.options, error);
}

// Plays action `i`, which must be a valid index, on a session that has already played those before
// it. Giving up and retrying are handled before the end-of-run check, so the session itself
// decides whether they are allowed then.
bool PlayStep(const Replay& replay, size_t i, SimSession& session, std::string& error) {
  const ReplayStep& s = replay.actions[i];
  const std::string at = "replay: action " + std::to_string(i) + ": ";
  if (s.abandon) {
    // Giving up must be the last action: with five actions it is accepted only at index 4.
    if (i + 1 != replay.actions.size()) {
      error = at + "nothing follows giving the run up";
      return false;
    }
    if (!session.Abandon(error)) {
      error = at + error;
      return false;
    }
    return true;
  }
  if (s.retry) {
    if (!session.Retry(error)) {
      error = at + error;
      return false;
    }
    return true;
  }
  if (session.RunOver()) {
    error = "replay: action " + std::to_string(i) + " comes after the end of the run";
    return false;
  }
  if (s.resume) {
    // Only what the game itself would find on opening again: its own last save of this run,
    // never a board the replay brings.
    const std::string* saved = SavedBoardOf(replay.options.mode);
    if (!saved) {
      error = at + "no board is saved to resume";
      return false;
    }
    const std::string board = *saved;  // the load saves it again
    if (!session.Load(board, replay.options.mode, s.engineSeed, error, replay.options.day)) {
      error = at + error;
      return false;
    }
    return true;
  }
  if (!session.Act(s.action, s.x, s.y, false, error)) {
    error = at + error;
    return false;
  }
  return true;
}

bool PlayReplay(const Replay& replay, SimSession& session, std::string& error) {
  // Resume steps look up the last save, so a replay with any of them needs saving switched on
  // before the board opens and kept on until the last step.
  const bool resumes = std::any_of(replay.actions.begin(), replay.actions.end(),
                                   [](const ReplayStep& s) { return s.resume; });
  std::optional<KeepEveryTurn> keep;
  if (resumes) keep.emplace();
  if (!OpenReplay(replay, session, error)) return false;
  for (size_t i = 0; i < replay.actions.size(); ++i)
    if (!PlayStep(replay, i, session, error)) return false;
  return true;
}

// Finds how many actions lead to the board in `saved` by playing the replay and comparing the save
// text after each one. Nothing is returned when the replay cannot be opened or the text never
// turns up.
std::optional<size_t> StepsBeforeSaved(const Replay& replay, const std::string& saved) {
  KeepEveryTurn keep;
  SimSession session;
  std::string error;
  if (!OpenReplay(replay, session, error)) return std::nullopt;
  // A run that ended is not resumed, though its last save may outlive the hero for a moment.
  auto savedNow = [&] {
    const std::string* last = SavedBoardOf(replay.options.mode);
    return !session.RunOver() && last && *last == saved;
  };
  std::optional<size_t> found;
  // Zero means the opening board already matches, before any action.
  if (savedNow()) found = 0;
  for (size_t i = 0; i < replay.actions.size(); ++i) {
    // A step that fails ends the search but keeps a match found earlier.
    if (!PlayStep(replay, i, session, error)) break;
    // Later matches replace earlier ones, so the longest stretch wins when the same text comes up
    // twice. A match after index 3 gives 4, a count and not an index.
    if (savedNow()) found = i + 1;
  }
  return found;
}

ReplayOutcome Outcome(SimSession& session) { return Outcome(session.game().gc()); }

// Can be asked in the middle of a run: win and abandoned then stay false, while the depth, chain
// and score show the state so far.
ReplayOutcome Outcome(GameController& gc) {
  ReplayOutcome o;
  o.over = RunIsOver(&gc);
  // A fallen hero may already be gone from the board: only a hero still standing has won.
  o.win = o.over && gc.runWon && gc.player && !gc.player->isDead && !gc.player->isDying;
  // The run stops as soon as it ends, before the end screen turns expert depths into 1-10.
  o.abandoned = o.over && gc.runAbandoned;
  o.deathType = std::string(Name(gc.playerDeathType));
  // Expert depths are counted from 7 on the board, so depth 7 is shown as 1.
  o.shownDepth = gc.Mode() == "expert" ? gc.depth - 6 : gc.depth;
  o.chain = gc.maxChainedKill;
  // The first argument is 2 for a win and 1 for anything else, an unfinished run included;
  // OutcomeText prints the score only once the run is over.
  o.combinedScore = GetCombinedScore(o.win ? 2 : 1, o.shownDepth, o.chain);
  return o;
}

std::string OutcomeText(const ReplayOutcome& o) {
  // The order matters: a loss is whatever is over but neither won nor abandoned.
  const std::string result = !o.over       ? "unfinished"
                             : o.win       ? "win"
                             : o.abandoned ? "abandoned"
                                           : "loss";
  std::string text = "result: " + result + "\ndepth: " + std::to_string(o.shownDepth) +
                     "\nchain: " + std::to_string(o.chain) + "\n";
  if (o.over) text += "score: " + std::to_string(o.combinedScore) + "\n";
  return text;
}

}  // namespace sh
