// The action bar. Its buttons, hearts and counters are drawn by the action
// bar scene built with the hero's actions; until then these refreshes have
// nothing on screen to update.
#include "player/UIController.h"

namespace sh {

void UIController::UpdateUI() {}
void UIController::UpdateButtonUI() {}
void UIController::ToggleActiveButton() {}
void UIController::ToggleDashButton(bool /*isActive*/) {}

}  // namespace sh
