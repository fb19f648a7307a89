#include "app/game/GameInput.h"

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "player/CellCursor.h"
#include "player/InteractionController.h"
#include "player/TutorialController.h"
#include "player/UIController.h"
#include "services/HelpController.h"
#include "world/LoadManager.h"

namespace sh {

namespace {
// Presses a button the way a tap does; a bar without that button calls the toggle.
void Press(Node* button, void (UIController::*toggle)(), UIController& ui) {
  // A hidden button (the lesson shows them one by one) cannot be pressed by its key either.
  if (button && !button->ActiveInHierarchy()) return;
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

void PressNavigationKey(GameScene& scene, NavKey key) {
  if (LoadManager::HasInstance() && LoadManager::Instance().GetCurrentScene() == "HelpScene") {
    Node* root = LoadManager::Instance().CurrentSceneRoot();
    auto* help = root ? root->GetComponent<HelpController>() : nullptr;
    if (!help) return;
    const float row = 330.0f;
    switch (key) {
      case NavKey::up:
        help->Scroll(-row / 2);
        break;
      case NavKey::down:
        help->Scroll(row / 2);
        break;
      case NavKey::pageUp:
        help->Scroll(-row * 3);
        break;
      case NavKey::pageDown:
        help->Scroll(row * 3);
        break;
      default:
        break;
    }
    return;
  }
  if (!scene.gc) return;
  CellCursor* cursor = CellCursor::For(*scene.gc);
  if (!cursor) return;
  switch (key) {
    case NavKey::up:
      cursor->Move(0, -1);  // row y grows downwards
      break;
    case NavKey::down:
      cursor->Move(0, 1);
      break;
    case NavKey::left:
      cursor->Move(-1, 0);
      break;
    case NavKey::right:
      cursor->Move(1, 0);
      break;
    case NavKey::enter:
      cursor->Enter();
      break;
    default:
      break;
  }
}

bool LessonWatcher::Check(const GameScene& scene) {
  const GameController* gc = scene.gc;
  const TutorialController* lesson = gc ? gc->tutorialController : nullptr;
  if (!lesson || !gc->IsMode("tutorial") || lesson->tutorialStep == step_) return false;
  if (lesson->activeTextBubbles.empty()) return false;
  step_ = lesson->tutorialStep;
  return true;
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
