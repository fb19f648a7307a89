#pragma once
// The action bar: action buttons, hearts, skulls and counters.

#include "platform/Node.h"

namespace sh {

class GameController;

class UIController : public Component {
 public:
  GameController* GC = nullptr;

  void UpdateUI();
  void UpdateButtonUI();
  void ToggleActiveButton();
  void ToggleDashButton(bool isActive);
};

}  // namespace sh
