/*
 * Plays whole runs without a player and sums up the results. For each turn PickAction tries the
 * legal actions on copies of the board, ScoreBoard rates what comes out, and RunBot plays the best
 * one in the real session. The search looks one action ahead.
 */
#include "world/sim/Bot.h"

#include <chrono>
#include <cstdio>
#include <limits>

#include "board/GameController.h"
#include "world/PersistentDataJson.h"
#include "world/SaveStateManager.h"

namespace sh {

namespace {

struct Choice {
  ReplayStep step;
  // The lowest value marks "no action found"; RunBot stops the run on it.
  long long score = std::numeric_limits<long long>::min();
};

// The copy is the saved-board text in a fresh session with the run's engine seed, so the bot
// looks ahead through the same entry point a player uses and never touches the real board.
Choice PickAction(SimSession& session, const std::string& mode, uint64_t engineSeed) {
  const std::string saved = ToJson(SaveStateManager::BuildGameState(session.game().gc()));
  const int depthBefore = session.game().gc().depth;
  Choice best;
  for (size_t a = 0; a < SimSession::kActionNames.size(); ++a) {
    const auto action = static_cast<SimAction>(a);
    for (auto [x, y] : session.Legal(action)) {
      // One above the marker, so a legal action whose copy fails to load or act can still be
      // chosen when nothing better exists.
      long long score = std::numeric_limits<long long>::min() + 1;
      {
        // The inner block destroys the copy before the pointer is set back below.
        SimSession copy;
        std::string error;
        if (copy.Load(saved, mode, engineSeed, error) && copy.Act(action, x, y, false, error))
          score = ScoreBoard(copy, depthBefore);
      }
      // The board's pointer to itself is process-wide; the copy's end leaves it empty.
      GameController::Instance = &session.game().gc();
      // On a tie the earlier action stays, so equal scores do not depend on chance.
      if (score > best.score) best = Choice{{action, x, y}, score};
    }
  }
  return best;
}

}  // namespace

// The weights rank the aims: survive, leave the depth, keep health, then kill. With 3 health, 2
// enemy deaths, a chain of 2 and 4 enemies alive, the score is 3000 + 200 + 20 - 200 = 3020.
long long ScoreBoard(SimSession& session, int depthBefore) {
  GameController& gc = session.game().gc();
  if (!gc.player || gc.player->isDead || gc.player->isDying) return -1'000'000;
  long long score = 0;
  if (gc.gameEnd || gc.depth != depthBefore) score += 100'000;
  score += 1000LL * gc.playerHealth;
  for (const BoardEvent& e : gc.events)
    if (e.kind == BoardEvent::Kind::death && (!gc.player || e.unitId != gc.player->ID))
      score += 100;
  score += 10LL * gc.maxChainedKill;
  for (const Unit* u : gc.units)
    if (u && u->isEnemy && !u->isDead) score -= 50;
  return score;
}

bool RunBot(const BotOptions& options, BotReport& report, std::string& error) {
  if (options.mode != "normal" && options.mode != "expert" && options.mode != "odysee") {
    error = "bot plays only modes whose boards can be copied: normal, expert, odysee";
    return false;
  }
  if (options.runs < 1 || options.maxTurns < 1) {
    error = "bot needs at least one run and one turn";
    return false;
  }
  report = BotReport{};
  const auto start = std::chrono::steady_clock::now();
  long long depthSum = 0;
  long long chainSum = 0;
  for (int run = 0; run < options.runs; ++run) {
    Replay replay;
    replay.options.mode = options.mode;
    // Seed 100 with three runs plays 100, 101 and 102, so a run can be repeated alone by its own
    // seed.
    replay.options.engineSeed = options.seed + static_cast<uint64_t>(run);
    SimSession session;
    if (!session.New(replay.options, error)) return false;
    for (int turn = 0; turn < options.maxTurns && !session.RunOver(); ++turn) {
      Choice c = PickAction(session, options.mode, replay.options.engineSeed);
      if (c.score == std::numeric_limits<long long>::min()) break;  // nothing to press
      if (!session.Act(c.step.action, c.step.x, c.step.y, false, error)) return false;
      // Recorded after Act succeeds, so the replay holds no refused action.
      replay.actions.push_back(c.step);
      ++report.turns;
    }
    // Runs cut short by maxTurns are counted as well.
    ReplayOutcome o = Outcome(session);
    ++report.runs;
    report.wins += o.win ? 1 : 0;
    report.deepestDepth = std::max(report.deepestDepth, o.shownDepth);
    depthSum += o.shownDepth;
    chainSum += o.chain;
    report.lastRun = std::move(replay);
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // At least one run was required above, so this does not divide by zero.
  report.meanDepth = static_cast<double>(depthSum) / report.runs;
  report.meanChain = static_cast<double>(chainSum) / report.runs;
  return true;
}

std::string BotReportText(const BotReport& r) {
  char line[256];
  std::snprintf(line, sizeof line,
                "runs: %d\nwins: %d\ndepth reached: %d (mean %.2f)\nmean chain: %.2f\n"
                "turns: %lld\nturns per second: %.1f\n",
                r.runs, r.wins, r.deepestDepth, r.meanDepth, r.meanChain, r.turns,
                r.seconds > 0 ? static_cast<double>(r.turns) / r.seconds : 0.0);
  return line;
}

}  // namespace sh
