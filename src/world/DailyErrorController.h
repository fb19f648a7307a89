#pragma once
// The daily challenge's error menu: no internet, or the score server failed.

#include <string_view>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"
#include "world/MenuWidgets.h"

namespace sh {

class DailyController;

class DailyErrorController : public Component {
 public:
  enum class DailyErrorType { nointernet = 0, servererror = 1 };

  TextLabel* errorText = nullptr;
  MenuButton closeButton;
  DailyController* dailyController = nullptr;

  void Display(DailyErrorType error);
  void Close();

 private:
  void Build();
  MenuLayers layers_;
  bool closing_ = false;
};

std::string_view Name(DailyErrorController::DailyErrorType type);

}  // namespace sh
