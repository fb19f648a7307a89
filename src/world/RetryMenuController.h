#pragma once
// The one retry a run gets after a lost depth: replay it from its first turn, or see the result.

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "world/MenuWidgets.h"

namespace sh {

class GameController;

class RetryMenuController : public Component {
 public:
  GameController* GC = nullptr;

  TextLabel* headerText = nullptr;
  TextLabel* descText = nullptr;
  TextLabel* countdownText = nullptr;
  TextLabel* retryShadowText = nullptr;
  MenuButton retryButton;
  MenuButton noButton;
  SpriteRenderer* bg = nullptr;
  SpriteRenderer* overlay = nullptr;

  // The offer on `gc`'s board, once it is shown; null while there is none.
  static RetryMenuController* Shown(GameController& gc);

  void Display();
  // Buttons: take the retry, or decline it for the result screen.
  void Retry();
  void No();

  void OnDespawned() override;

 private:
  void Build();
  void Hide();
  Routine CoShow();

  MenuLayers layers_;
  bool built_ = false;
  bool leaving_ = false;
};

}  // namespace sh
