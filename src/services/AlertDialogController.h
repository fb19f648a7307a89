#pragma once
// The in-game alert: a modal panel with a title, a message and one or two buttons, drawn above
// every layer. While it shows, a screen-wide catcher under its buttons takes every other tap.

#include <deque>

#include "platform/engine/Node.h"
#include "platform/services/AlertDialog.h"
#include "world/MenuWidgets.h"

namespace sh {

class Engine;

class AlertDialogController : public AlertDialog {
 public:
  // Above any panel, board effect or loading overlay.
  static constexpr int kBaseOrder = 20000;

  AlertDialogController() = default;
  ~AlertDialogController() override;

  // A second alert while one shows waits for it.
  void Show(AlertContent alert) override;
  bool IsShowing() const override;

  // The shown alert's parts (null when none shows), for input and tests.
  Node* Root() const {
    Validate();
    return root_;
  }
  const MenuButton& ConfirmButton() const { return confirm_; }
  const MenuButton& CancelButton() const { return cancel_; }
  TextLabel* TitleText() const { return title_; }
  TextLabel* MessageText() const { return message_; }

  void Confirm();
  void Cancel();

 private:
  void Open(AlertContent alert);
  void Close();
  // Forgets an alert whose engine (and with it its nodes) is gone.
  void Validate() const;

  mutable Engine* engine_ = nullptr;
  mutable Node* root_ = nullptr;
  AlertContent shown_;
  mutable std::deque<AlertContent> waiting_;
  MenuLayers layers_;
  MenuButton confirm_;
  MenuButton cancel_;
  TextLabel* title_ = nullptr;
  TextLabel* message_ = nullptr;
};

}  // namespace sh
