#include "app/game/GameInput.h"

#include "board/GameController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SpriteRenderer.h"
#include "player/InteractionController.h"
#include "player/UIController.h"

namespace sh {

namespace {
// Presses a button the way a tap does; a bar without that button calls the toggle.
void Press(Node* button, void (UIController::*toggle)(), UIController& ui) {
  if (button) {
    if (auto* collider = button->GetComponent<TapCollider>(); collider && collider->onTap) {
      std::function<void()> handler = collider->onTap;
      handler();
      return;
    }
  }
  (ui.*toggle)();
}

bool DashShown(const GameScene& scene) {
  const GameController* gc = scene.gc;
  return gc && gc->player && !gc->player->hasShield;
}
}  // namespace

void PressActionKey(GameScene& scene, int key) {
  UIController* ui = scene.ui;
  if (!ui) return;
  switch (key) {
    case 1:
      if (DashShown(scene))
        Press(ui->dashButton, &UIController::ToggleDash, *ui);
      else
        Press(ui->shieldButton, &UIController::ToggleShield, *ui);
      break;
    case 2:
      Press(ui->hookButton, &UIController::ToggleHook, *ui);
      break;
    case 3:
      Press(ui->throwButton, &UIController::ToggleThrow, *ui);
      break;
    case 4:
      if (DashShown(scene)) Press(ui->dashButton, &UIController::ToggleDash, *ui);
      break;
    case 5:
      Press(ui->leapButton, &UIController::ToggleLeap, *ui);
      break;
    default:
      break;
  }
}

void TapCell(GameScene& scene, Node* tapped) {
  if (scene.interaction && tapped) scene.interaction->OnTap(tapped);
}

void PressBackKey(GameScene& scene) {
  GameController* gc = scene.gc;
  if (!gc || !gc->gameAnchor) return;
  if (gc->isPause) {
    if (Node* menu = gc->gameAnchor->Find("PauseMenu")) Engine::Instance().pool.Despawn(menu);
    gc->isPause = false;
    return;
  }
  if (scene.ui) scene.ui->Pause();
}

bool TurnWatcher::Check(const GameScene& scene) {
  const GameController* gc = scene.gc;
  if (!gc || !gc->isPlayerTurn) {
    armed_ = true;
    return false;
  }
  // Taps closing and opening again within one turn (an information bubble) are not a new turn.
  bool ready = gc->player && gc->canTap && gc->player->isBusy();
  if (!ready || !armed_) return false;
  armed_ = false;
  ++turns_;
  return true;
}

}  // namespace sh
