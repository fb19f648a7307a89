// The ends of a board: the cleared board's exit, the next depth, and the end of a run.
#include <algorithm>

#include "board/AnimationController.h"
#include "board/GameController.h"
#include "board/RunObserver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/UIController.h"
#include "services/GameServiceManager.h"
#include "world/LevelController.h"
#include "world/LevelTransitionController.h"
#include "world/PersistentDataManager.h"
#include "world/ResultMenuController.h"

namespace sh {

namespace {
using PA = AnimationController::PlayerAnimation;

// Does nothing without a hero or an animation controller, so the exit sequence keeps its timing
// even when no pose can be shown.
void Pose(Unit* hero, PA pose) {
  if (hero && hero->animationController) hero->animationController->PlayPlayer(pose);
}

// Spawns one of the end-of-run panels under the game layer, where they slide in from.
template <class T>
T* SpawnPanel(GameController& gc, const char* prefab) {
  Node* panel = Engine::Instance().pool.Spawn(prefab, gc.gameAnchor);
  panel->localPosition = Vec3{0, 2000, -3};
  T* controller = panel->GetComponent<T>();
  // Reuses a controller the node already carries, so a panel never gets a second one.
  if (!controller) controller = panel->AddComponent<T>();
  controller->GC = &gc;
  return controller;
}
}  // namespace

// Plays the hero's jump into the opened exit, or onto the exit cell at the last depth, then hands
// over to CoGameEnd(true). The waits pace the poses, so a changed wait shifts all that follows it.
Routine GameController::CoMovePlayerToExit() {
  Engine& engine = Engine::Instance();
  co_await Wait(0.5);
  activeAction = ActiveAction::idle;
  if (uiController) uiController->ToggleActiveButton();
  Pose(player, PA::idle);
  Tile* exitTile = levelController ? levelController->exit : nullptr;
  if (!exitTile || !player) {
    Log::Error("Board cleared without an exit");
    // The run still ends as a win here; otherwise the cleared board would wait with no way
    // forward.
    StartCoroutine(CoGameEnd(true));
    co_return;
  }
  const Vec3 exitAt = exitTile->node()->localPosition;
  if (!IsLastDepth()) {
    Tile* left = TileAt(exitTile->x - 1, exitTile->y);
    // The shadowed sprite is used when the cell to the left is a wall or lies off the board.
    bool shadow = !left || left->type == Tile::Type::wall;
    exitTile->sprite->spriteName = shadow ? "tileExitOpenShadow" : "tileExitOpen";
    Shake(10.0f, 0.2f);
    SpawnEffect("leapParticle", tileAnchor, exitAt,
                layerManager->GetNextHighestSortingLayer() + 25);
    engine.audio().Play("exitOpen");
    co_await Wait(0.5);
    Pose(player, PA::leap);
    co_await Wait(0.3);
    Pose(player, PA::leapUp);
    engine.audio().Play("jumpSwoosh");
    co_await Wait(0.8);
    // The hero is moved only after the upward leap has had its time, and the sorting order is then
    // taken from the exit tile so that he draws above it.
    player->node()->localPosition = exitAt + Vec3{3, 17, 0};
    if (player->SWF) player->SWF->sortingOrder = exitTile->sprite->sortingOrder + 2;
    engine.audio().Play("jumpSwoosh");
    Pose(player, PA::exit);
    co_await Wait(0.6);
  } else {
    co_await Wait(0.5);
    Pose(player, PA::leap);
    co_await Wait(0.3);
    Pose(player, PA::leapUp);
    engine.audio().Play("jumpSwoosh");
    co_await Wait(0.8);
    player->node()->localPosition = exitAt;
    if (player->SWF) player->SWF->sortingOrder = exitTile->sprite->sortingOrder + 5;
    engine.audio().Play("jumpSwoosh");
    Pose(player, PA::leapDown);
    co_await Wait(0.2);
    SpawnEffect("leapParticle", tileAnchor, exitAt,
                layerManager->GetNextHighestSortingLayer() + 25);
    co_await Wait(0.6);
  }
  StartCoroutine(CoGameEnd(true));
}

// Ends the board, not always the run: a cleared middle depth also comes through here with win true
// and goes on to the next depth. The gameEnd flag is set before the first wait, so a second call
// while this one is waiting returns at once.
Routine GameController::CoGameEnd(bool win) {
  if (gameEnd) co_return;
  gameEnd = true;
  SetButtonsEnabled(false);
  const std::string mode = Mode();
  // In odysee mode a win also needs the best chain to reach the goal; with no odyseeData it never
  // counts. Elsewhere only the last depth outside the tutorial counts, so clearing an earlier
  // depth leaves runWon false.
  runWon = win && (mode == "odysee" ? odyseeData && maxChainedKill >= odyseeData->goal
                                    : IsLastDepth() && mode != "tutorial");
  if (!lookAhead) PersistentDataManager::Instance().RemoveSaveGame(mode);
  if (RunObserver* o = Observer()) o->OnRunEnd(*this, win);
  Log::Info("Run ended — win: {0}, depth: {1}", win, depth);
  co_await Wait(1.0);
  // A board played ahead stops where the run stops: its results, an odyssee's next day and a
  // cleared lesson belong to the player's own run. A depth cleared and the retry offer go on.
  const bool runOver = win ? mode == "odysee" || mode == "tutorial" || IsLastDepth()
                           : mode == "odysee" || mode == "daily" || hasRetried;
  if (lookAhead && runOver) co_return;

  Preferences& prefs = Engine::Instance().prefs;
  if (win) {
    if (mode == "odysee") {
      if (runWon) {
        // An unset or zero level is treated as day 1, so the first win stores 2; a stored 5
        // becomes 6.
        int day = std::max(1, prefs.GetInt("odyseeLevel", 0)) + 1;
        prefs.SetInt("odyseeLevel", day);
        prefs.Save();
        if (!lookAhead) GameServiceManager::Instance().SubmitScore(day, "scoreOdyssee");
      }
      Restart();
    } else if (IsLastDepth()) {
      // Must come before the menu is set up, because DisplayResultMenu passes depth on: 15 is
      // shown as 9.
      if (mode == "expert") depth -= 6;
      DisplayResultMenu(true);
    } else if (mode == "tutorial") {
      // The mode is switched and the lesson's chain counters are cleared before BeginRun, so the
      // new run starts as a normal one with an empty meter.
      prefs.SetString("gameMode", "normal");
      prefs.Save();
      maxChainedKill = 0;
      chainedKills = 0;
      killChain = 0;
      if (uiController) {
        if (uiController->depthText) uiController->depthText->enabled = true;
        if (uiController->depthIcon) uiController->depthIcon->enabled = true;
        uiController->UpdateUI();
      }
      // The run that follows is a new normal run like any other, and is recorded as one.
      ID = 1;
      BeginRun(nullptr);
      StartCoroutine(CoRestart());
    } else {
      // The transition is given the depth just cleared, and only then does depth go up: after
      // depth 3 it receives 3, while the event reports 4.
      if (levelTransitionController)
        levelTransitionController->StartCoroutine(
            levelTransitionController->CoToggleTransitionUI(true, depth));
      ++depth;
      Report(BoardEvent{.kind = BoardEvent::Kind::depth, .value = depth});
      co_await Wait(1.0);
      StartCoroutine(CoRestart());
    }
    co_return;
  }

  if (mode == "odysee") {
    Restart();
    co_return;
  }
  if (mode == "expert") depth -= 6;
  // A daily run or one already retried goes straight to its results; other lost runs get the retry
  // panel.
  if (mode == "daily" || hasRetried) {
    DisplayResultMenu(false);
    co_return;
  }
  SpawnPanel<RetryMenuController>(*this, "RetryMenu")->Display();
}

// Does nothing once the board is ending. The flag is set before the observer and CoGameEnd run, so
// both can tell giving up from a defeat.
void GameController::Abandon() {
  if (gameEnd) return;
  runAbandoned = true;
  if (runObserver) runObserver->OnAbandon(*this);
  StartCoroutine(CoGameEnd(false));
}

void GameController::DisplayResultMenu(bool win) {
  SpawnPanel<ResultMenuController>(*this, "ResultMenu")
      ->Setup(win, depth, maxChainedKill, playerDeathType);
}

}  // namespace sh
