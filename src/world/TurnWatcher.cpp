#include "world/TurnWatcher.h"

#include "board/GameController.h"
#include "platform/engine/SpriteRenderer.h"
#include "player/TutorialController.h"
#include "player/UIController.h"

namespace sh {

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
  // A turn under a panel (the odyssee day waiting for Embark, the results, the retry offer) or
  // of a board that is over is not played yet: it counts once the board is in play.
  const UIController* ui = gc->uiController;
  const TapCollider* pause =
      ui && ui->restartButton ? ui->restartButton->GetComponent<TapCollider>() : nullptr;
  const bool inPlay = !gc->gameEnd && !gc->isPause && (!pause || pause->enabled);
  bool ready = inPlay && gc->player && !gc->player->isDead && gc->canTap && gc->player->isBusy();
  if (!ready || !armed_) return false;
  armed_ = false;
  ++turns_;
  return true;
}

}  // namespace sh
