/*
 * Passes a hint request to an installed callback when the board allows one, and records for each
 * mode that a hint was used.
 */
#include "player/Hint.h"

#include "board/GameController.h"
#include "board/SettingsKeys.h"
#include "platform/engine/Engine.h"

namespace sh {

std::function<void()> Hint::request;

bool Hint::Offered(const GameController& gc) {
  return request && !gc.lookAhead && (gc.IsMode("normal") || gc.IsMode("expert"));
}

bool Hint::Ask(const GameController& gc) {
  if (!Offered(gc) || !gc.isPlayerTurn || gc.gameEnd || !gc.player) return false;
  request();
  return true;
}

void Hint::Mark(GameController& gc) {
  // Once the board is marked, later calls skip the save.
  if (gc.hintUsed) return;
  gc.hintUsed = true;
  Preferences& prefs = Engine::Instance().prefs;
  prefs.SetBool(std::string(settings::kHintUsedPrefix) + gc.Mode(), true);
  prefs.Save();
}

}  // namespace sh
