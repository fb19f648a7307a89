#include "sim/BoardCopy.h"

#include <algorithm>

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "world/GameScene.h"
#include "world/GameStateCheck.h"
#include "world/GameStateCreator.h"
#include "world/PersistentDataJson.h"

namespace sh {

GameInUse::GameInUse(HeadlessGame& game)
    : previous_(Engine::HasInstance() ? &Engine::Instance() : nullptr),
      previousBoard_(GameController::Instance) {
  game.engine().MakeCurrent();
  GameController::Instance = game.scene().gc;
}

GameInUse::~GameInUse() {
  if (previous_) previous_->MakeCurrent();
  GameController::Instance = previousBoard_;
}

BoardCopy::BoardCopy() {
  Engine* before = Engine::HasInstance() ? &Engine::Instance() : nullptr;
  GameController* beforeBoard = GameController::Instance;
  // A new engine makes itself current, and so does the board it builds.
  session_ = std::make_unique<SimSession>();
  HeadlessGame& copy = session_->game();
  copy.scene() = BuildGameScene(copy.engine());
  if (before) before->MakeCurrent();
  GameController::Instance = beforeBoard;
}

BoardCopy::~BoardCopy() {
  Engine* before = Engine::HasInstance() ? &Engine::Instance() : nullptr;
  GameController* beforeBoard = GameController::Instance;
  Engine* own = &game().engine();
  GameController* ownBoard = game().scene().gc;
  // Its scene and engine go with the copy current: their objects leave the copy's own pool.
  own->MakeCurrent();
  GameController::Instance = ownBoard;
  kept_.ReturnRest(nullptr);
  session_.reset();
  if (before && before != own) before->MakeCurrent();
  GameController::Instance = beforeBoard == ownBoard ? nullptr : beforeBoard;
}

bool BoardCopy::Read(const std::string& stateJson, const std::string& mode, uint64_t engineSeed,
                     std::string& error) {
  read_ = false;
  GameState state;
  if (!FromJson(stateJson, state, error)) {
    error = "not a saved board: " + error;
    return false;
  }
  return Read(std::move(state), mode, engineSeed, error);
}

bool BoardCopy::Read(GameState state, const std::string& mode, uint64_t engineSeed,
                     std::string& error) {
  read_ = false;
  if (mode != "normal" && mode != "expert" && mode != "odysee" && mode != "daily") {
    error = "a look-ahead copy plays only the normal, expert, odysee and daily modes";
    return false;
  }
  if (!CheckGameState(state, error)) {
    error = "not a saved board: " + error;
    return false;
  }
  state_ = std::move(state);
  mode_ = mode;
  engineSeed_ = engineSeed;
  read_ = true;
  return true;
}

bool BoardCopy::Open(std::string& error) {
  if (!read_) {
    error = "no saved board read";
    return false;
  }
  HeadlessGame& game = session_->game();
  Engine& engine = game.engine();
  if (!Engine::HasInstance() || &Engine::Instance() != &engine) {
    error = "the copy is not the game in use (open it inside GameInUse)";
    return false;
  }
  GameScene& scene = game.scene();
  // A new scene, as a fresh session has: the last board's routines and controllers end with
  // their scene. Only the pooled tiles and units are kept, and building those is most of a
  // session's cost. The tiles do not even go back to the pool: reset as it would reset them,
  // each stands on its cell again.
  engine.scheduler.Clear();
  // Every tween of the scene ends with it; one pass now, not one search per returned object.
  if (scene.root) engine.tweens.KillNode(scene.root);
  if (scene.gc) kept_.Take(*scene.gc);
  DestroyGameScene(engine, scene);
  engine.scheduler.Sweep();
  scene = BuildGameScene(engine);
  scene.gc->savesHeroTurns = false;
  scene.gc->lookAhead = true;
  // The headless audio keeps every sound it played: a copy reopened all run long forgets them.
  if (auto* audio = dynamic_cast<HeadlessAudio*>(&engine.audio())) audio->ClearLog();
  engine.random.Seed(engineSeed_);
  engine.prefs.SetString("gameMode", mode_);
  if (mode_ == "odysee" && engine.prefs.GetInt("odyseeLevel", 0) < 1)
    engine.prefs.SetInt("odyseeLevel", 1);
  if (!scene.stateCreator->CreateGameState(state_, false, true, &kept_)) {
    error = "not a saved board (see the log for the reason)";
    return false;
  }
  if (!game.RunToHeroTurn()) {
    error = "the board never reached the hero's turn";
    return false;
  }
  game.gc().events.clear();
  return true;
}

void BoardCopy::FollowLive(const std::vector<int32_t>& unitOrder, const EngineRandom& random,
                           const std::optional<SubtractiveRandom>& seeded) {
  std::vector<Unit*>& units = game().gc().units;
  auto rank = [&unitOrder](const Unit* u) {
    return std::find(unitOrder.begin(), unitOrder.end(), u->ID) - unitOrder.begin();
  };
  std::stable_sort(units.begin(), units.end(),
                   [&rank](const Unit* a, const Unit* b) { return rank(a) < rank(b); });
  game().engine().random = random;
  if (seeded) game().gc().seededRand = seeded;
}

}  // namespace sh
