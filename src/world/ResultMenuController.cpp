// The run's end screens. Their layout, tables and scoring come with the results
// work; here they carry the run's values and the buttons' effects.
#include "world/ResultMenuController.h"

#include "board/EnumNames.h"
#include "board/GameController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "world/SaveStateManager.h"

namespace sh {

void ResultMenuController::Setup(bool win, int shownDepth, int chain, Unit::DeathType death) {
  node()->name = "ResultMenu";
  won = win;
  depth = shownDepth;
  maxKillChain = chain;
  deathType = death;
  Log::Info("Result — win: {0}, depth: {1}, chain: {2}, death: {3}", win, shownDepth, chain,
            Name(death));
}

void ResultMenuController::Retry() {
  SaveStateManager::Instance().DeleteGameState();
  Engine& engine = Engine::Instance();
  engine.audio().Play("gameMusic");
  engine.audio().Stop("resultMusic");
  if (GC) {
    GC->hasRetried = false;
    GC->retryJson = "empty";
    GC->Restart();
  }
  engine.pool.Despawn(node());
}

void ResultMenuController::Quit() { SaveStateManager::Instance().DeleteGameState(); }

void RetryMenuController::Display() { node()->name = "RetryMenu"; }

void RetryMenuController::Retry() {
  if (GC) GC->Retry();
  Engine::Instance().pool.Despawn(node());
}

void RetryMenuController::No() {
  Engine::Instance().audio().Stop("resultMusic");
  if (GC) GC->DisplayResultMenu(false);
  Engine::Instance().pool.Despawn(node());
}

}  // namespace sh
