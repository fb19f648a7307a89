#pragma once
// The day panel at the start of every odyssee board: the day, its hearts and its kill-chain goal.

#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "world/MenuWidgets.h"

namespace sh {

class GameController;

class OdyseeMenuController : public Component {
 public:
  GameController* GC = nullptr;

  MenuButton okButton;
  TextLabel* okButtonText = nullptr;
  SpriteRenderer* okButtonSprite = nullptr;
  MenuButton closeButton;
  SpriteRenderer* closeButtonSprite = nullptr;
  SpriteRenderer* closeButtonIcon = nullptr;
  TextLabel* headerText = nullptr;
  TextLabel* descText = nullptr;
  TextLabel* goalText = nullptr;
  SpriteRenderer* bg = nullptr;
  SpriteRenderer* bgTop = nullptr;
  SpriteRenderer* deco = nullptr;
  std::vector<SpriteRenderer*> heartIcons;
  SpriteRenderer* overlay = nullptr;
  SpriteRenderer* holderChains = nullptr;
  // Over the dimmed board: a finger there reaches no enemy or cell under the panel.
  TapCollider* backdrop = nullptr;

  void Display();
  // Buttons: play the day, or leave for the main menu keeping the board to come back to.
  void Ok();
  void Quit();

  void OnDespawned() override;

 private:
  void Build();
  Routine CoQuit();
  void EnableTaps(bool enabled);

  MenuLayers layers_;
  bool built_ = false;
  bool leaving_ = false;
};

}  // namespace sh
