#pragma once
// A scene that is one panel with a title and a way back to the main menu (trophies, help).

#include <string>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "world/MenuWidgets.h"

namespace sh {

class BackPanelController : public Component {
 public:
  TextLabel* titleText = nullptr;
  MenuButton backButton;

  void Setup(const std::string& titleKey);
  void Back();

 private:
  MenuLayers layers_;
  bool leaving_ = false;
};

Node* BuildBackPanelScene(Engine& engine, const std::string& sceneName,
                          const std::string& titleKey);

}  // namespace sh
