/*
 * Shows an information bubble when an enemy is tapped and takes it away on the next press. OnTap
 * checks the unit, the board and the turn, records the open state, blocks taps and starts both the
 * bubble and CoCloseOnNextPress, which later undoes this. The open flag and the board that set it
 * are shared by the instances on a thread and change together through SetTapInfoOpen.
 */
#include "player/TooltipController.h"

#include <string>

#include "board/GameController.h"
#include "board/UnitKindNames.h"
#include "platform/engine/Engine.h"
#include "player/TutorialController.h"
#include "player/UIController.h"

namespace sh {

thread_local bool TooltipController::isTapInfoOpen_ = false;
thread_local const GameController* TooltipController::tapInfoOpenedBy_ = nullptr;

std::optional<std::string_view> TooltipController::InfoName(Unit::UnitType type) {
  return InfoTextName(type);
}

bool TooltipController::IsTapInfoOpen() {
  // A board that closed while its bubble was up must not block the next board's taps.
  return isTapInfoOpen_ && tapInfoOpenedBy_ && tapInfoOpenedBy_ == GameController::Instance;
}

void TooltipController::SetTapInfoOpen(bool open, const GameController* openedBy) {
  isTapInfoOpen_ = open;
  tapInfoOpenedBy_ = open ? openedBy : nullptr;
}

void TooltipController::ForgetBoard(const GameController* board) {
  // Another board's open bubble is left alone.
  if (tapInfoOpenedBy_ == board) SetTapInfoOpen(false, nullptr);
}

// Returns true if the tap was used. The refusals come before any state changes.
bool TooltipController::OnTap() {
  GameController* gc = GameController::Instance;
  if (!gc || !unit || unit->isDead || !unit->isEnemy) return false;
  if (gc->IsMode("tutorial") || IsTapInfoOpen()) return false;
  if (!gc->canTap || !gc->isPlayerTurn || gc->gameEnd || gc->isPause) return false;
  const Tile* tile = gc->GetTile(unit);
  if (tile && tile->isHighlighted) return false;
  const std::optional<std::string_view> name = InfoName(unit->unitType);
  if (!name || !gc->tutorialController) return false;

  SetTapInfoOpen(true, gc);
  gc->canTap = false;
  const std::string key = "help." + std::string(*name) + ".desc";
  TutorialController* bubbles = gc->tutorialController;
  bubbles->StartCoroutine(bubbles->CoCreateTextBubble(UIController::Text(key),
                                                      TutorialController::LessonPoint(0, 0), 0.0));
  gc->StartCoroutine(CoCloseOnNextPress(gc));
  return true;
}

Routine TooltipController::CoCloseOnNextPress(GameController* gc) {
  Engine& engine = Engine::Instance();
  auto released = [&engine] { return !engine.pointerDown; };
  // The finger that opened the bubble may still be down; without this wait it would close the
  // bubble at once.
  co_await WaitUntil(released);
  auto pressed = [&engine, gc] { return engine.pointerDown || gc->gameEnd; };
  co_await WaitUntil(pressed);
  if (gc->tutorialController) gc->tutorialController->RemoveAllTextBubbles();
  // Taps stay blocked until the closing press is released.
  co_await WaitUntil(released);
  SetTapInfoOpen(false, nullptr);
  if (!gc->gameEnd) gc->canTap = true;
}

}  // namespace sh
