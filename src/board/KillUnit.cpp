// The one way units die. The full death sequence (effects, drowning clip,
// chain meter, achievements) grows here with the hazards; the board links and
// flags below are what the turn loop relies on.
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "platform/Engine.h"
#include "player/UIController.h"
#include "world/SaveStateManager.h"

namespace sh {

Routine GameController::CoKillUnit(Unit* unitToKill, Unit::DeathType deathType) {
  if (unitToKill->isDying || unitToKill->isDead) co_return;
  unitToKill->isDying = true;
  Report(BoardEvent{.kind = BoardEvent::Kind::death,
                    .unitId = unitToKill->ID,
                    .x = unitToKill->x,
                    .y = unitToKill->y,
                    .text = std::string(Name(deathType))});
  if (unitToKill == player) {
    SaveStateManager::Instance().DeleteGameState();
    unitToKill->isDead = true;
    unitToKill->isBusy(false);
    playerDeathType = deathType;
    if (unitToKill->SWF) unitToKill->SWF->color.a = 0.0f;
  } else {
    if (uiController) uiController->UpdateUI();
    unitToKill->isDead = true;
    unitToKill->isBusy(false);
    if (Tile* t = TileAt(unitToKill->x, unitToKill->y); t && t->unit == unitToKill)
      t->unit = nullptr;
    Engine::Instance().pool.Despawn(unitToKill->node());
  }
  co_await NextFrame();
}

void GameController::RemoveChainMeter(bool reset) {
  if (!reset) {
    --killChain;
    if (killChain >= 1) {
      if (uiController) uiController->UpdateUI();
      return;
    }
  }
  chainedKills = 0;
  killChain = 0;
  if (uiController) uiController->UpdateUI();
}

}  // namespace sh
