/*
 * Polls for the hint worker's answer and turns it into a key press on the board, then points the
 * preview at the suggested cell. Until the answer is ready, or while the board is paused, the
 * request stays open for a later call.
 */
#include "app/game/HintDisplay.h"

#include <utility>

#include "board/GameController.h"
#include "platform/engine/ActivityIndicator.h"
#include "platform/engine/Engine.h"
#include "player/ActionPreviewOverlay.h"
#include "player/Hint.h"
#include "world/BoardInput.h"

namespace sh {

void ShowHint(HintWorker& hints, PendingHint& hint, const GameScene& scene, int turn) {
  if (!hint.asked || hints.Thinking()) return;
  GameController* gc = scene.gc;
  const bool same = gc && gc == hint.board && gc->boardsTornDown == hint.boardsTornDown &&
                    turn == hint.turn && gc->isPlayerTurn && !gc->gameEnd;
  // The pause menu closing still holds the board's buttons: wait for it.
  if (same && (gc->isPause || !gc->canTap)) return;
  // Taken even when the board has moved on, so a stale answer is used up and the spinner stops.
  std::optional<ReplayStep> step = hints.Take();
  ActivityIndicator::Stop();
  hint.asked = false;
  if (!same || !step || step->retry) return;
  using A = GameController::ActiveAction;
  static constexpr std::pair<SimAction, std::pair<A, int>> kKeys[] = {
      {SimAction::leap, {A::leap, 5}},
      {SimAction::bash, {A::shield, 1}},
      {SimAction::throwShield, {A::throwShield, 3}},
      {SimAction::dash, {A::dash, 4}},
      {SimAction::hook, {A::hook, 2}}};
  for (const auto& [action, button] : kKeys) {
    if (action != step->action) continue;
    BoardInput input(*Engine::Instance().sceneRoot, scene);
    if (gc->activeAction != button.first) input.PressActionKey(button.second);
    // The press may not have selected the action; then neither mark nor preview is shown.
    if (gc->activeAction != button.first) return;
    Hint::Mark(*gc);
    if (ActionPreviewOverlay* overlay = ActionPreviewOverlay::For(*gc)) {
      overlay->Point(PreviewCell{step->x, step->y});
      overlay->Refresh();
    }
  }
}

}  // namespace sh
