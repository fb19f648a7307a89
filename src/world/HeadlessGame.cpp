#include "world/HeadlessGame.h"

#include "board/DailySeed.h"
#include "board/GameController.h"
#include "world/LevelController.h"
#include "world/PersistentDataManager.h"

namespace sh {

HeadlessGame::HeadlessGame() : engine_(std::make_unique<Engine>()) {}

// The scene goes with its engine: returning every tile and unit to the pool first would be
// work thrown away. Objects dying spawned tell the current pool, so the engine is current for
// its teardown, and the one in use before (another game's) is given back after.
HeadlessGame::~HeadlessGame() {
  Engine* before = Engine::HasInstance() ? &Engine::Instance() : nullptr;
  Engine* own = engine_.get();
  own->MakeCurrent();
  engine_.reset();
  if (before && before != own) before->MakeCurrent();
}

void UseTheDaysEngineSeed(NewBoardOptions& options) {
  if (options.mode != "daily") return;
  if (const auto seed = DailyEngineSeedFromText(options.date)) options.engineSeed = *seed;
}

bool HeadlessGame::IsHeroTurn() const {
  const GameController* gc = scene_.gc;
  if (!gc || !gc->player) return false;
  // The lesson hands out its own turns: its board is ready once the hero has dropped in.
  if (gc->IsMode("tutorial"))
    return gc->levelController && gc->levelController->exit &&
           engine_->scheduler.RunningCount(gc->levelController) == 0;
  return gc->isPlayerTurn && gc->canTap && gc->player->isBusy();
}

bool HeadlessGame::RunToHeroTurn(int maxFrames) {
  auto ready = [this] { return IsHeroTurn(); };
  return engine_->FastForwardUntil(ready, maxFrames);
}

bool HeadlessGame::CheckOptions(const NewBoardOptions& options, std::string& error) {
  const std::string& mode = options.mode;
  if (mode != "normal" && mode != "expert" && mode != "daily" && mode != "odysee" &&
      mode != "tutorial") {
    error = "unknown mode '" + mode + "' (normal, expert, daily, odysee, tutorial)";
    return false;
  }
  // A date that names no day would quietly give today's board instead.
  if (mode == "daily" &&
      (options.date.find(' ') != std::string::npos || !DailySeedFromText(options.date))) {
    error = "daily needs --date YYYY-MM-DD (a real day)";
    return false;
  }
  if (mode == "odysee" && options.day < 1) {
    error = "--day must be 1 or more";
    return false;
  }
  int first = mode == "expert" ? 7 : 1;
  int last = mode == "expert" ? 16 : 10;
  int depth = options.depth == 0 ? first : options.depth;
  if (depth < first || depth > last) {
    error = "--depth must be " + std::to_string(first) + " to " + std::to_string(last) +
            " in mode " + mode;
    return false;
  }
  if (depth != first && (mode == "odysee" || mode == "tutorial")) {
    error = "--depth is not used in mode " + mode;
    return false;
  }
  return true;
}

bool HeadlessGame::StartNew(const NewBoardOptions& options, std::string& error) {
  if (!CheckOptions(options, error)) return false;
  const std::string& mode = options.mode;
  Preferences& prefs = engine_->prefs;
  engine_->random.Seed(options.engineSeed);
  prefs.SetString("gameMode", mode);
  if (mode == "daily") prefs.SetString("fixedDailyTime", options.date + " 00:00:00");
  if (mode == "odysee") prefs.SetInt("odyseeLevel", options.day);
  const int depth = options.depth == 0 ? (mode == "expert" ? 7 : 1) : options.depth;

  // A new board, not the mode's saved run; the board before (if any) goes first.
  PersistentDataManager::Instance().RemoveSaveGame(mode);
  DestroyGameScene(*engine_, scene_);
  engine_->scheduler.Sweep();
  scene_ = BuildGameScene(*engine_);
  GameController& board = gc();
  board.StartBoard();
  if (!RunToHeroTurn()) {
    error = "the board never reached the hero's turn";
    return false;
  }
  if (mode == "daily") {
    // Play draws nothing from the daily generator: later depths continue its sequence.
    while (board.depth < depth)
      if (!AdvanceDepth()) {
        error = "the board never reached the hero's turn";
        return false;
      }
  } else if (depth != board.depth) {
    board.depth = depth;
    board.StopCoroutine(board.NextTurnCoroutine);
    board.StartCoroutine(board.CoRestart());
    if (!RunToHeroTurn()) {
      error = "the board never reached the hero's turn";
      return false;
    }
  }
  return true;
}

bool HeadlessGame::AdvanceDepth() {
  GameController& board = gc();
  // The waiting hero turn must not go on once its board is gone.
  board.StopCoroutine(board.NextTurnCoroutine);
  board.depth += 1;
  board.StartCoroutine(board.CoRestart());
  return RunToHeroTurn();
}

}  // namespace sh
