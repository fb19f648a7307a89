/*
 * Tries a hero action on a copy of the live game and reports the difference it made. Preview notes
 * the live state, loads it into copy_, plays the action there and reads the result against the
 * noted start. The copy is kept between calls but loaded afresh in each.
 */
#include "sim/ActionPreviewer.h"

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "sim/QuietLook.h"
#include "world/SaveStateManager.h"

namespace sh {

std::optional<SimAction> ActionPreviewer::SimActionOf(GameController::ActiveAction action) {
  using A = GameController::ActiveAction;
  switch (action) {
    case A::shield:
      return SimAction::bash;
    case A::hook:
      return SimAction::hook;
    case A::throwShield:
      return SimAction::throwShield;
    case A::dash:
      return SimAction::dash;
    case A::leap:
      return SimAction::leap;
    default:
      return std::nullopt;
  }
}

std::optional<ActionPreview> ActionPreviewer::Preview(GameController& live, Engine& liveEngine,
                                                      GameController::ActiveAction action, int x,
                                                      int y, std::string& error) {
  const std::optional<SimAction> simAction = SimActionOf(action);
  if (!simAction) {
    error = "no hero action is chosen";
    return std::nullopt;
  }
  // Checked before anything is copied, so a refusal here costs no board load.
  if (!live.isPlayerTurn || !live.player || live.gameEnd) {
    error = "it is not the hero's turn";
    return std::nullopt;
  }
  const std::string mode = live.Mode();
  std::vector<int32_t> order;
  order.reserve(live.units.size());
  for (const Unit* u : live.units) order.push_back(u->ID);
  const PreviewStart start = PreviewStartOf(live);
  QuietLook quiet;
  if (!copy_.Read(SaveStateManager::BuildGameState(live), mode, 1, error)) return std::nullopt;
  std::optional<ActionPreview> preview;
  {
    // The copy is the game in use only within this block, so the preview must be read before it
    // ends; an early return leaves it too.
    GameInUse use(copy_.game());
    if (!copy_.Open(error)) return std::nullopt;
    // Comes after Open and before Act, so the action runs with the live unit order and random
    // state.
    copy_.FollowLive(order, liveEngine.random, live.seededRand);
    if (copy_.session().Act(*simAction, x, y, true, error))
      preview = ReadActionPreview(copy_.game().gc(), start, action, x, y);
  }
  return preview;
}

}  // namespace sh
