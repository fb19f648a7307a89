#include "server/CheckReplay.h"

#include <sys/resource.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "board/DailySeed.h"
#include "platform/engine/Log.h"
#include "server/CivilDate.h"
#include "sim/Replay.h"
#include "sim/SimSession.h"
#include "world/Score.h"

namespace sh::server {
namespace {

int Verdict(const std::string& suspectReason, bool abandoned) {
  std::string line;
  for (char c : suspectReason) line.push_back(c >= 0x20 && c < 0x7f ? c : ' ');
  const std::string verified = abandoned ? "verified abandoned" : "verified";
  std::printf("%s\n", line.empty() ? verified.c_str() : ("suspect " + line).c_str());
  std::fflush(stdout);
  return 0;
}

// The reason the replay does not reproduce the claim, or empty when it does. Everything the
// day's table shows is checked: date, mode, the day's engine seed, result, depth, chain, the
// combined score and the death type; `abandoned` says whether the run was given up.
std::string Mismatch(const std::string& text, const CivilDate& date, int result, int depth,
                     int score, const std::string& deathtype, bool& abandoned) {
  Replay replay;
  std::string error;
  if (!ParseReplay(text, replay, error)) return error;
  if (replay.options.mode != "daily") return "not a daily run";
  const auto replayDate = ParseDashedDate(replay.options.date);
  if (!replayDate || !(*replayDate == date)) return "a daily run of another date";
  if (replay.options.engineSeed != DailyEngineSeed(date.year, date.month, date.day))
    return "not the day's engine seed";
  // A daily run is never saved, so it always starts on a new first board and is never resumed.
  if (replay.start || replay.options.depth != 0) return "a daily run starts on a new board";
  for (const ReplayStep& step : replay.actions)
    if (step.resume) return "a daily run is never resumed";
  SimSession session;
  if (!PlayReplay(replay, session, error)) return error;
  const ReplayOutcome outcome = Outcome(session);
  if (!outcome.over) return "the replay does not end the run";
  if ((outcome.win ? 2 : 1) != result) return "the replay's result differs";
  if (outcome.shownDepth != depth) return "the replay's depth differs";
  if (outcome.chain != score) return "the replay's chain differs";
  if (outcome.combinedScore != GetCombinedScore(result, depth, score))
    return "the replay's combined score differs";
  if (outcome.deathType != deathtype) return "the replay's death type differs";
  abandoned = outcome.abandoned;
  return "";
}

// The same for a services leaderboard's score: the replay must be a whole run of the board's
// mode, begun on a new board, whose end gives `value`: the combined score of a normal or expert
// run, or for the odyssee the day a won attempt leads to (each attempt at a day is a run of its
// own, so what is proven is that day's win, not the days before it).
std::string ScoreMismatch(const std::string& text, const std::string& board, int64_t value) {
  const std::string mode = board == "scoreNormal"    ? "normal"
                           : board == "scoreExpert"  ? "expert"
                           : board == "scoreOdyssee" ? "odysee"
                                                     : "";
  if (mode.empty()) return "not a leaderboard";
  Replay replay;
  std::string error;
  if (!ParseReplay(text, replay, error)) return error;
  if (replay.options.mode != mode) return "not a run of the leaderboard's mode";
  // A saved board could hold anything: only a run played from its first board proves itself. A
  // run closed and resumed goes on from the board its own steps left saved, never from one it
  // brings.
  if (replay.start || replay.options.depth != 0) return "the run does not start on a new board";
  SimSession session;
  if (!PlayReplay(replay, session, error)) return error;
  const ReplayOutcome outcome = Outcome(session);
  if (!outcome.over) return "the replay does not end the run";
  if (outcome.abandoned) return "the run was given up";
  if (mode == "odysee") {
    if (!outcome.win) return "the replay does not win its day";
    if (value != int64_t{replay.options.day} + 1) return "the replay's day differs";
    return "";
  }
  if (value != outcome.combinedScore) return "the replay's combined score differs";
  return "";
}

void LimitCpu(int limitMs) {
  // The parent kills us at the limit; this only stops a run-away child it lost track of.
  const rlim_t seconds = static_cast<rlim_t>(limitMs / 1000 + 2);
  const rlimit cpu{seconds, seconds};
  setrlimit(RLIMIT_CPU, &cpu);
}

std::string ReadInput() {
  return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
}

// The simulator's board document without the saved-board text the viewer has no use for, and
// with only the events since the state before (`seen` counts those already shown).
nlohmann::json BoardState(SimSession& session, size_t& seen) {
  nlohmann::json doc = nlohmann::json::parse(session.Json());
  nlohmann::json state = std::move(doc["sim"]);
  nlohmann::json& events = state["events"];
  if (events.size() < seen) seen = 0;  // the board's list started again
  nlohmann::json fresh(events.begin() + static_cast<std::ptrdiff_t>(seen), events.end());
  seen = events.size();
  events = std::move(fresh);
  return state;
}

}  // namespace

int RunStepsMain(int argc, char** argv) {
  Log::SetLevel(LogLevel::Off);
  const auto limitMs = argc == 3 ? ParseSmallNumber(argv[2], 7) : std::nullopt;
  if (!limitMs) return 2;
  LimitCpu(*limitMs);
  Replay replay;
  std::string error;
  if (!ParseReplay(ReadInput(), replay, error) || replay.options.mode != "daily" || replay.start)
    return 1;
  SimSession session;
  if (!session.New(replay.options, error)) return 1;
  nlohmann::json steps = nlohmann::json::array();
  size_t seen = 0;
  steps.push_back({{"phase", "start"}, {"state", BoardState(session, seen)}});
  for (const ReplayStep& step : replay.actions) {
    if (step.resume) return 1;  // a daily is never resumed
    if (step.abandon) {
      if (!session.Abandon(error)) return 1;
      steps.push_back({{"phase", "abandon"}, {"state", BoardState(session, seen)}});
      break;
    }
    if (step.retry) {
      if (!session.Retry(error)) return 1;
      steps.push_back({{"phase", "retry"}, {"state", BoardState(session, seen)}});
      continue;
    }
    if (session.RunOver() || !session.Act(step.action, step.x, step.y, true, error)) return 1;
    steps.push_back({{"phase", "hero"},
                     {"action", SimSession::kActionNames[static_cast<size_t>(step.action)]},
                     {"x", step.x},
                     {"y", step.y},
                     {"state", BoardState(session, seen)}});
    if (session.RunOver()) break;
    if (!session.game().RunToHeroTurn() && !session.RunOver()) return 1;
    steps.push_back({{"phase", "enemies"}, {"state", BoardState(session, seen)}});
  }
  if (!session.RunOver()) return 1;
  std::printf("%s\n", steps.dump().c_str());
  return 0;
}

int CheckReplayMain(int argc, char** argv) {
  Log::SetLevel(LogLevel::Off);
  if (argc == 5) {
    // check-replay BOARD VALUE LIMIT_MS: a services leaderboard's score.
    const auto value = ParseSmallNumber(argv[3], 9);
    const auto limitMs = ParseSmallNumber(argv[4], 7);
    if (!value || !limitMs) return Verdict("bad checker arguments", false);
    LimitCpu(*limitMs);
    return Verdict(ScoreMismatch(ReadInput(), argv[2], *value), false);
  }
  if (argc != 8) return Verdict("bad checker arguments", false);
  const auto date = ParseDashedDate(argv[2]);
  const auto result = ParseSmallNumber(argv[3], 1);
  const auto depth = ParseSmallNumber(argv[4], 2);
  const auto score = ParseSmallNumber(argv[5], 5);
  const std::string deathtype = argv[6];
  const auto limitMs = ParseSmallNumber(argv[7], 7);
  if (!date || !result || !depth || !score || !limitMs)
    return Verdict("bad checker arguments", false);
  LimitCpu(*limitMs);
  bool abandoned = false;
  const std::string why =
      Mismatch(ReadInput(), *date, *result, *depth, *score, deathtype, abandoned);
  return Verdict(why, abandoned);
}

}  // namespace sh::server
