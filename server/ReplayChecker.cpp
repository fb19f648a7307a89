/*
 * Runs the checker program on a replay and translates the first words it prints into a verdict.
 * Check and CheckScore differ only in the claim they put on the command line; both go through Run,
 * which holds one of a fixed number of slots while the child runs.
 */
#include "server/ReplayChecker.h"

#include "server/ChildProcess.h"

namespace sh::server {
ReplayChecker::ReplayChecker(std::string program, std::chrono::milliseconds timeLimit)
    : program_(std::move(program)), timeLimit_(timeLimit) {}

Verification ReplayChecker::Check(const std::string& replay, const DailyEntry& claim,
                                  std::string& reason, bool& abandoned,
                                  std::chrono::milliseconds wait) {
  return Run({"check-replay", claim.date, std::to_string(claim.result), std::to_string(claim.depth),
              std::to_string(claim.score), claim.deathtype, std::to_string(timeLimit_.count())},
             replay, reason, abandoned, wait);
}

Verification ReplayChecker::CheckScore(const std::string& replay, const std::string& board,
                                       int64_t value, std::string& reason,
                                       std::chrono::milliseconds wait) {
  // A score has no use for this flag; it only fills Run's parameter.
  bool abandoned = false;
  return Run({"check-replay", board, std::to_string(value), std::to_string(timeLimit_.count())},
             replay, reason, abandoned, wait);
}

Verification ReplayChecker::Run(std::vector<std::string> args, const std::string& replay,
                                std::string& reason, bool& abandoned,
                                std::chrono::milliseconds wait) {
  abandoned = false;
  // Waits at most the given time, then answers none, which callers can take as a reason to try
  // again later.
  if (!slots_.try_acquire_for(wait)) {
    reason = "no replay checker free";
    return Verification::none;
  }
  std::string answer;
  const ChildEnded ended = RunChild(program_, std::move(args), timeLimit_, replay, 4096, answer);
  slots_.release();
  if (ended == ChildEnded::timedOut) {
    reason = "replay took longer than the time limit";
    return Verification::suspect;
  }
  // A test for the start of the text, so it also matches an abandoned run, which the next line
  // tells apart.
  if (answer.rfind("verified", 0) == 0) {
    abandoned = answer.rfind("verified abandoned", 0) == 0;
    return Verification::verified;
  }
  if (answer.rfind("suspect ", 0) == 0) {
    // From "suspect score differs" and a line break at index 21, this takes 21 - 8 = 13
    // characters: "score differs". Without a line break it takes the rest.
    reason = answer.substr(8, answer.find('\n') - 8);
    return Verification::suspect;
  }
  // A checker that crashed or printed nothing has not vouched for the replay.
  reason = ended == ChildEnded::failed ? "cannot run the replay checker" : "replay checker failed";
  // A child that could not be run says nothing about the replay, so the verdict stays open; one
  // that ran without a usable answer counts against it.
  return ended == ChildEnded::failed ? Verification::none : Verification::suspect;
}

}  // namespace sh::server
