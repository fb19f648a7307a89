#pragma once
// Asks before the game closes: Quit closes the application (the record written first), Close
// stays.

#include "services/MenuController.h"

namespace sh {

class QuitMenuController : public MenuController {
 public:
  TextLabel* descText = nullptr;
  MenuButton quitButton;
  MenuButton closeButton;

  static QuitMenuController* Display(Node* anchor);
  void Quit();
  void Close();

 private:
  void Build();
};

// Writes the record and the preferences and asks the device to close the application.
void QuitApplication();

}  // namespace sh
