#include "sim/AgentEnv.h"

#include <algorithm>

#include "board/GameController.h"
#include "platform/engine/Log.h"
#include "player/InteractionController.h"
#include "sim/BoardCopy.h"
#include "world/Score.h"

namespace sh {

namespace {
int ShownDepth(const GameController& gc) { return gc.IsMode("expert") ? gc.depth - 6 : gc.depth; }
}  // namespace

bool AgentEnv::CheckOptions(const AgentEnvOptions& options, std::string& error) {
  if (options.mode == "tutorial") {
    error = "the lesson is scripted: mode must be normal, expert, daily or odysee";
    return false;
  }
  if (options.reward != "depth" && options.reward != "score") {
    error = "unknown reward '" + options.reward + "' (depth or score)";
    return false;
  }
  if (options.maxTurns < 1) {
    error = "max_turns must be 1 or more";
    return false;
  }
  NewBoardOptions board;
  board.mode = options.mode;
  board.date = options.date;
  board.day = options.day;
  return HeadlessGame::CheckOptions(board, error);
}

AgentEnv::AgentEnv(AgentEnvOptions options)
    : options_(std::move(options)), session_(std::make_unique<SimSession>()) {}

AgentEnv::~AgentEnv() {
  GameInUse use(session_->game());
  bot_.reset();  // the look-ahead board goes before the game it was made after
}

bool AgentEnv::Reset(uint64_t seed, std::string& error) {
  GameInUse use(session_->game());
  if (!CheckOptions(options_, error)) return false;
  Replay replay;
  replay.options.mode = options_.mode;
  replay.options.engineSeed = seed;
  replay.options.date = options_.date;
  replay.options.day = options_.day;
  if (!session_->New(replay.options, error)) {
    over_ = true;
    mask_.fill(false);
    return false;
  }
  replay_ = std::move(replay);
  fault_.clear();
  started_ = true;
  turns_ = 0;
  botTurn_ = -1;
  if (bot_) bot_->NewRun();
  Refresh();
  return true;
}

void AgentEnv::Refresh() {
  // Nothing resumes an agent's run from the record: its hero turns need not be saved (the
  // depth's retry text still is, as on a look-ahead board).
  GameController& gc = session_->game().gc();
  gc.savesHeroTurns = false;
  over_ = session_->RunOver();
  mask_.fill(false);
  if (over_ || !session_->game().IsHeroTurn()) return;
  InteractionController* targeting = gc.interactionController;
  if (!targeting || gc.isPause) return;  // the buttons take no press then
  // The cells each button would offer, asked of the targeting itself: pressing the five
  // buttons after every step, as SimSession::Legal does, also poses the hero, plays sounds
  // and lights buttons, which no agent sees. Outside the lesson a button is offered on these
  // terms alone: the shield's two with the shield in hand, the dash without it.
  using A = GameController::ActiveAction;
  const bool shield = gc.player && gc.player->hasShield;
  const A actions[kKinds] = {A::leap, A::shield, A::throwShield, A::dash, A::hook};
  const bool offered[kKinds] = {true, shield, shield, !shield, true};
  for (int kind = 0; kind < kKinds; ++kind) {
    if (!offered[kind]) continue;
    gc.activeAction = actions[kind];
    switch (actions[kind]) {
      case A::leap:
        targeting->ToggleLeapPositions(true);
        break;
      case A::shield:
        targeting->ToggleBashPositions(true);
        break;
      case A::throwShield:
        targeting->ToggleThrowPositions(true);
        break;
      case A::dash:
        targeting->ToggleDashPositions(true);
        break;
      default:
        targeting->ToggleHookPositions(true);
        break;
    }
    for (int y = 0; y < GameController::gridHeight; ++y)
      for (int x = 0; x < GameController::gridWidth; ++x) {
        const Tile* t = gc.grid[x][y];
        if (t && t->isHighlighted && t->boxCollider->enabled)
          mask_[static_cast<size_t>(kind * Observation::kCells + y * Observation::kWidth + x)] =
              true;
      }
  }
  targeting->ClearHighlights();
  gc.activeAction = A::idle;
}

bool AgentEnv::Won() const { return over_ && session_->game().gc().runWon; }

int32_t AgentEnv::Score() const {
  GameInUse use(session_->game());
  const GameController& gc = session_->game().gc();
  return GetCombinedScore(Won() ? 2 : 1, ShownDepth(gc), gc.maxChainedKill);
}

bool AgentEnv::Step(int action, StepOutcome& outcome, std::string& error) {
  if (!started_) {
    error = "reset() first";
    return false;
  }
  if (over_) {
    error = "the run is over: reset() for a new one";
    return false;
  }
  if (action < 0 || action >= kActions) {
    error =
        "action " + std::to_string(action) + " is not one of 0 to " + std::to_string(kActions - 1);
    return false;
  }
  const int kind = action / Observation::kCells;
  const int x = action % Observation::kWidth;
  const int y = action / Observation::kWidth % Observation::kHeight;
  if (!mask_[static_cast<size_t>(action)]) {
    error = "action " + std::to_string(action) + " (" + SimSession::kActionNames[kind] + " at " +
            std::to_string(x) + "," + std::to_string(y) + ") is not legal now";
    return false;
  }
  GameInUse use(session_->game());
  const int depthBefore = session_->game().gc().depth;
  const int32_t scoreBefore = Score();
  std::string fault;
  const bool played = session_->Act(static_cast<SimAction>(kind), x, y, false, fault);
  replay_.actions.push_back({static_cast<SimAction>(kind), x, y});
  ++turns_;
  if (!played) {
    // The action was offered, so the fault is the game's: the run cannot go on, but the agent
    // did nothing wrong and training need not stop.
    fault_ = SimSession::kActionNames[kind] + std::string(" at ") + std::to_string(x) + "," +
             std::to_string(y) + ": " + fault;
    Log::Error("Agent board (engine seed {0}) broke down: {1}", replay_.options.engineSeed, fault_);
    over_ = true;
    mask_.fill(false);
    outcome = StepOutcome{.truncated = true};
    return true;
  }
  Refresh();
  const GameController& gc = session_->game().gc();
  const Unit* hero = gc.player;
  const bool fell = !hero || hero->isDead || hero->isDying;
  outcome = StepOutcome{};
  if (options_.reward == "score") {
    outcome.reward = static_cast<double>(Score() - scoreBefore);
  } else {
    int cleared = std::max(0, gc.depth - depthBefore);
    if (Won()) cleared += 1;
    outcome.reward = fell ? -1.0 : static_cast<double>(cleared);
  }
  if (over_ && options_.mode == "odysee" && !NextDay()) {
    outcome.truncated = true;
    return true;
  }
  if (!over_ && std::none_of(mask_.begin(), mask_.end(), [](bool legal) { return legal; })) {
    // A hero boxed in (say, without the shield, between a wall and lava) has a turn but no
    // button to press: the run cannot go on, and a board with an empty mask is no board.
    fault_ = "the hero has no action to take";
    Log::Error("Agent board (engine seed {0}) broke down: {1}", replay_.options.engineSeed, fault_);
    over_ = true;
    outcome.truncated = true;
    return true;
  }
  outcome.terminated = over_;
  outcome.truncated = !over_ && turns_ >= options_.maxTurns;
  return true;
}

bool AgentEnv::NextDay() {
  // As in the window: the next day after one cleared with its goal, else the same day again,
  // each attempt a run (and a replay) of its own on a seed of its own.
  const uint64_t seed = NextRunSeed(replay_.options.engineSeed);
  std::string error;
  if (!session_->NextOdysseeDay(seed, error)) {
    fault_ = "the next day: " + error;
    Log::Error("Agent board (engine seed {0}) broke down: {1}", replay_.options.engineSeed, fault_);
    mask_.fill(false);
    return false;
  }
  Replay next;
  next.options.mode = "odysee";
  next.options.engineSeed = seed;
  const GameController& gc = session_->game().gc();
  next.options.day = gc.odyseeData ? gc.odyseeData->day : replay_.options.day;
  replay_ = std::move(next);
  Refresh();
  return true;
}

void AgentEnv::Observe(uint8_t* board, int32_t* stats, bool* mask) const {
  GameInUse use(session_->game());
  Observation::Fill(session_->game().gc(), board, stats);
  std::copy(mask_.begin(), mask_.end(), mask);
}

bool AgentEnv::BotAction(int plies, int& action, std::string& error) {
  GameInUse use(session_->game());
  if (!started_ || over_) {
    error = started_ ? "the run is over" : "reset() first";
    return false;
  }
  if (plies < 1 || plies > 2) {
    error = "plies must be 1 or 2";
    return false;
  }
  if (!bot_) bot_ = std::make_unique<BotPlayer>();
  const bool newTurn = botTurn_ != turns_;
  botTurn_ = turns_;
  ReplayStep step;
  long long lookAheads = 0;
  if (!bot_->Choose(*session_, options_.mode, replay_.options.engineSeed, plies, step, lookAheads,
                    newTurn)) {
    error = "the bot found no action to play";
    return false;
  }
  action =
      static_cast<int>(step.action) * Observation::kCells + step.y * Observation::kWidth + step.x;
  return true;
}

}  // namespace sh
