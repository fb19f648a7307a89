#pragma once
// The main menu's question whether to resume the saved run of the chosen mode.

#include <functional>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "world/MenuWidgets.h"

namespace sh {

class ContinueMenuController : public Component {
 public:
  std::string gameMode;
  TextLabel* descText = nullptr;
  MenuButton yesButton;
  MenuButton noButton;
  SpriteRenderer* bg = nullptr;

  void Display(const std::string& mode);
  // Buttons: resume the saved run, or drop it and start a new one.
  void Load();
  void Close();
  // The back key: the question goes away, the saved run stays, the menu is back.
  void Cancel();
  // Called once a cancelled question has left (the menu wakes its buttons).
  std::function<void()> onCancelled;

 private:
  void Build();
  Routine CoShow();
  Routine CoLeave(bool play);

  MenuLayers layers_;
  bool built_ = false;
  bool leaving_ = false;
};

}  // namespace sh
