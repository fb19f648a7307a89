#pragma once
// The daily challenge's name menu: a first-time player types the name shown in the day's table.

#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/text/TextField.h"
#include "world/MenuWidgets.h"

namespace sh {

class DailyController;

class UsernameMenuController : public Component {
 public:
  // The server keeps at most 32 characters; names in the table stay readable well below that.
  static constexpr size_t kNameLimit = 16;

  TextField* textInput = nullptr;
  MenuButton okButton;
  MenuButton closeButton;
  TextLabel* descText = nullptr;
  bool usernameInputDone = false;
  DailyController* dailyController = nullptr;
  std::string usernameInput;  // the field's text, copied on every edit

  void Setup();
  void SaveUserName();  // ok
  void Close();         // close: the day is unfixed again
  void UpdateInputText();

 private:
  void Build();
  void Leave(bool enableMainButtons);
  Routine CoCaret();

  MenuLayers layers_;
  bool closing_ = false;
};

}  // namespace sh
