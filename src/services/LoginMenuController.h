#pragma once
// The game-services menu: sign in or out, with a line saying which it will do, or that no
// sign-in service is there.

#include "services/MenuController.h"

namespace sh {

class LoginMenuController : public MenuController {
 public:
  TextLabel* descText = nullptr;
  MenuButton loginButton;
  MenuButton closeButton;

  ~LoginMenuController() override;
  static LoginMenuController* Display(Node* anchor);
  void Login();
  void Logout();
  void Close();
  // Labels and the button's handler by the sign-in state.
  void Refresh();

 private:
  void Build();
};

}  // namespace sh
