#pragma once
// A focus ring for playing the menus without a pointer (a gamepad's d-pad, the arrow keys): it
// steps to the nearest button in the pressed direction and presses the one it is on. Only
// buttons a finger could press take the focus: shown, enabled, and not covered by a panel.

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

class MenuFocus : public Component {
 public:
  // The ring of the scene below `root`, made on first use.
  static MenuFocus* For(Node& root);

  // Shows the ring on a button (the first press) or moves it one step; false with no button.
  bool Move(int dx, int dy);
  // Presses the focused button; false when none is focused.
  bool Press();
  Node* Focused() const;
  bool Shown() const { return ring_ && ring_->enabled; }

 private:
  bool Pressable(Node* button) const;
  Routine CoFollow();
  void Place();

  Node* root_ = nullptr;
  void FocusOn(Node* button);

  TapCollider* focused_ = nullptr;
  SpriteRenderer* ring_ = nullptr;
};

}  // namespace sh
