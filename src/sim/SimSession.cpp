#include "sim/SimSession.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "board/GameController.h"
#include "player/InteractionController.h"
#include "player/UIController.h"
#include "sim/BoardPrinter.h"
#include "world/GameStateCheck.h"
#include "world/GameStateCreator.h"
#include "world/PersistentDataJson.h"
#include "world/PersistentDataManager.h"
#include "world/RetryMenuController.h"

namespace sh {

namespace {
constexpr int kMaxFrames = 60 * 600;  // ten minutes of game time: far beyond any one action

bool ModeSavesBoards(const std::string& mode, std::string& error) {
  if (mode == "normal" || mode == "expert" || mode == "odysee") return true;
  error = "saved boards exist only in the normal, expert and odysee modes";
  return false;
}
}  // namespace

bool SimSession::ParseAction(std::string_view name, SimAction& out) {
  for (size_t i = 0; i < kActionNames.size(); ++i)
    if (name == kActionNames[i]) {
      out = static_cast<SimAction>(i);
      return true;
    }
  return false;
}

bool SimSession::New(const NewBoardOptions& options, std::string& error) {
  if (!game_.StartNew(options, error)) return false;
  game_.gc().events.clear();
  return true;
}

bool SimSession::CheckSavedBoard(const std::string& stateJson, const std::string& mode,
                                 std::string& error) {
  SavedBoard board;
  return ReadSavedBoard(stateJson, mode, board, error);
}

// The saved board's text and its record, read once (bare, or from the simulator's own print of
// one, {"gameState": ..., "sim": ...}, so that what `new --json` prints loads again) and checked
// as the restore checks it, so that the caller can say what is wrong.
bool SimSession::ReadSavedBoard(const std::string& stateJson, const std::string& mode,
                                SavedBoard& out, std::string& error) {
  if (!ModeSavesBoards(mode, error)) return false;
  Carried carried = Carried::bare;
  if (!FromJsonCarried(stateJson, "gameState", out.state, out.text, carried, error)) {
    error = carried == Carried::null
                ? "not a saved board: its \"gameState\" is null (the run was over when it was "
                  "printed)"
                : "not a saved board: " + error;
    return false;
  }
  if (!CheckGameState(out.state, error)) {
    error = "not a saved board: " + error;
    return false;
  }
  out.checked = true;
  return true;
}

bool SimSession::Load(const std::string& stateJson, const std::string& mode, uint64_t engineSeed,
                      std::string& error, int day) {
  SavedBoard board;
  return ReadSavedBoard(stateJson, mode, board, error) &&
         Load(std::move(board), mode, engineSeed, error, day);
}

bool SimSession::Load(SavedBoard board, const std::string& mode, uint64_t engineSeed,
                      std::string& error, int day) {
  if (!ModeSavesBoards(mode, error)) return false;
  Engine& engine = game_.engine();
  engine.random.Seed(engineSeed);
  engine.prefs.SetString("gameMode", mode);
  if (mode == "odysee") engine.prefs.SetInt("odyseeLevel", std::max(1, day));
  GameScene& scene = game_.scene();
  DestroyGameScene(engine, scene);  // the board before, if any
  engine.scheduler.Sweep();
  scene = BuildGameScene(engine);
  // Resumed as the game resumes a stored run, not as a retry (which would mark the retry used),
  // from the record read above rather than the stored text read again.
  PersistentDataManager::Instance().SaveGameState(board.text, mode);
  if (!scene.stateCreator->CreateGameState(board.state, false, board.checked)) {
    error = "not a saved board (see the log for the reason)";
    return false;
  }
  if (!game_.RunToHeroTurn()) {
    error = "the board never reached the hero's turn";
    return false;
  }
  game_.gc().events.clear();
  return true;
}

bool ChooseAction(GameController& gc, SimAction action) {
  UIController* ui = gc.uiController;
  if (!ui) return false;
  switch (action) {
    case SimAction::leap:
      ui->ToggleLeap();
      return gc.activeAction == GameController::ActiveAction::leap;
    case SimAction::bash:
      ui->ToggleShield();
      return gc.activeAction == GameController::ActiveAction::shield;
    case SimAction::throwShield:
      ui->ToggleThrow();
      return gc.activeAction == GameController::ActiveAction::throwShield;
    case SimAction::dash:
      ui->ToggleDash();
      return gc.activeAction == GameController::ActiveAction::dash;
    case SimAction::hook:
      ui->ToggleHook();
      return gc.activeAction == GameController::ActiveAction::hook;
  }
  return false;
}

bool RunIsOver(const GameController* gc) {
  if (!gc || !gc->player || gc->player->isDead) return true;
  // A cleared board before the last depth sets gameEnd too: the run goes on. An odyssee day
  // ends as the window ends it, cleared or not: the next day is a new run with its own replay.
  return gc->runWon || gc->runAbandoned || (gc->gameEnd && gc->IsMode("odysee"));
}

bool SimSession::Choose(SimAction action) { return ChooseAction(game_.gc(), action); }

void SimSession::Unchoose() {
  GameController& gc = game_.gc();
  if (gc.interactionController) gc.interactionController->ClearHighlights();
  gc.activeAction = GameController::ActiveAction::idle;
  if (gc.uiController) gc.uiController->ToggleActiveButton();
}

std::vector<std::pair<int, int>> SimSession::Legal(SimAction action) {
  std::vector<std::pair<int, int>> cells;
  if (!game_.IsHeroTurn()) return cells;
  if (Choose(action)) {
    GameController& gc = game_.gc();
    for (int y = 0; y < GameController::gridHeight; ++y)
      for (int x = 0; x < GameController::gridWidth; ++x) {
        const Tile* t = gc.grid[x][y];
        if (t && t->isHighlighted && t->boxCollider->enabled) cells.emplace_back(x, y);
      }
  }
  Unchoose();
  return cells;
}

std::string SimSession::LegalJson() {
  nlohmann::json reply = nlohmann::json::object();
  for (size_t i = 0; i < kActionNames.size(); ++i) {
    nlohmann::json cells = nlohmann::json::array();
    for (auto [x, y] : Legal(static_cast<SimAction>(i))) cells.push_back({x, y});
    reply[kActionNames[i]] = std::move(cells);
  }
  return reply.dump();
}

bool SimSession::Retry(std::string& error) {
  GameController& gc = game_.gc();
  if (gc.IsMode("daily")) {
    error = "a daily run offers no retry";
    return false;
  }
  if (gc.player && !gc.player->isDead && !gc.player->isDying) {
    error = "the hero is alive: there is nothing to retry";
    return false;
  }
  if (gc.hasRetried) {
    error = "this run's retry is used up";
    return false;
  }
  // The window would fall back to a new run; the simulator says so and keeps the board.
  GameState snapshot;
  std::string why;
  if (!FromJson(gc.retryJson, snapshot, why) || !CheckGameState(snapshot, why)) {
    error = "the retry record is corrupt (" + why + "); the board is kept as it is";
    return false;
  }
  // The offer appears once the end of the run has played out.
  RetryMenuController* offer = nullptr;
  auto shown = [&] {
    offer = RetryMenuController::Shown(gc);
    return offer != nullptr;
  };
  if (!game_.engine().FastForwardUntil(shown, kMaxFrames)) {
    error = "no retry was offered";
    return false;
  }
  offer->Retry();
  if (!game_.RunToHeroTurn()) {
    error = "the retried depth never reached the hero's turn";
    return false;
  }
  gc.events.clear();
  return true;
}

bool SimSession::Abandon(std::string& error) {
  GameController& gc = game_.gc();
  if (!gc.IsMode("daily")) {
    error = "only a daily run is given up; other runs are left and resumed";
    return false;
  }
  if (RunOver() || !game_.IsHeroTurn()) {
    error = RunOver() ? "the run is over" : "it is not the hero's turn";
    return false;
  }
  gc.Abandon();
  return true;
}

bool SimSession::RunOver() const {
  return RunIsOver(const_cast<SimSession*>(this)->game_.scene().gc);
}

bool SimSession::NextOdysseeDay(uint64_t engineSeed, std::string& error) {
  GameController& gc = game_.gc();
  if (!gc.IsMode("odysee")) {
    error = "only an odyssee goes on to another day";
    return false;
  }
  if (!RunOver()) {
    error = "the day is still being played";
    return false;
  }
  // The end of the board decides the next day and then tears the board down for it.
  bool ended = false;
  auto torndown = [&] {
    ended = ended || gc.gameEnd;
    return ended && !gc.gameEnd;
  };
  if (!game_.engine().FastForwardUntil(torndown, kMaxFrames)) {
    error = "the day's board never ended";
    return false;
  }
  NewBoardOptions next;
  next.mode = "odysee";
  next.engineSeed = engineSeed;
  next.day = std::max(1, game_.engine().prefs.GetInt("odyseeLevel", 1));
  return New(next, error);
}

bool SimSession::Act(SimAction action, int x, int y, bool stopAtHero, std::string& error) {
  GameController& gc = game_.gc();
  const std::string name = kActionNames[static_cast<size_t>(action)];
  if (RunOver()) {
    error = "the run is over";
    return false;
  }
  if (!game_.IsHeroTurn()) {
    error = "it is not the hero's turn";
    return false;
  }
  if (!GameController::InBounds(x, y)) {
    error = "cell (" + std::to_string(x) + "," + std::to_string(y) + ") is off the board";
    return false;
  }
  // Chosen once, as the player chooses it: the cell must be one the action offers.
  const Tile* cell = gc.grid[x][y];
  if (!Choose(action) || !cell || !cell->isHighlighted || !cell->boxCollider->enabled) {
    Unchoose();
    error = name + " does not offer cell (" + std::to_string(x) + "," + std::to_string(y) + ")";
    return false;
  }
  gc.events.clear();
  depthAtStart_ = gc.depth;
  if (!gc.interactionController->OnTap(gc.grid[x][y]->node())) {
    Unchoose();
    error = "the tap on (" + std::to_string(x) + "," + std::to_string(y) + ") was refused";
    return false;
  }
  Unit* hero = gc.player;
  auto resolved = [&] {
    if (RunOver()) return true;
    if (stopAtHero) return !hero->isBusy();
    return game_.IsHeroTurn() || gc.depth != depthAtStart_;
  };
  if (!game_.engine().FastForwardUntil(resolved, kMaxFrames)) {
    error = "the action never resolved";
    return false;
  }
  // A new depth runs on to its first hero turn so the next action has a board.
  if (!stopAtHero && !RunOver() && gc.depth != depthAtStart_) game_.RunToHeroTurn();
  return true;
}

std::string SimSession::Ascii() { return BoardToAscii(game_.gc()); }

std::string SimSession::Json() { return BoardToJson(game_.gc(), RunOver()); }

std::string SimSession::ReplyJson(bool full) { return BoardReplyJson(game_.gc(), RunOver(), full); }

}  // namespace sh
