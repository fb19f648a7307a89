// The ends of a board: the cleared board's exit and the end of a run.
#include "board/GameController.h"
#include "platform/Log.h"
#include "world/PersistentDataManager.h"

namespace sh {

Routine GameController::CoMovePlayerToExit() {
  // The exit walk and the next depth arrive with the run flow; until then a
  // cleared board ends the run as won.
  co_await Wait(0.5);
  activeAction = ActiveAction::idle;
  StartCoroutine(CoGameEnd(true));
}

Routine GameController::CoGameEnd(bool win) {
  if (gameEnd) co_return;
  gameEnd = true;
  SetButtonsEnabled(false);
  PersistentDataManager::Instance().RemoveSaveGame(Mode());
  Log::Info("Run ended — win: {0}, depth: {1}", win, depth);
  co_await Wait(1.0);
}

}  // namespace sh
