#pragma once
// The day's results menu: shown when the daily is entered again on a day already played, with
// the time left until the next daily, the day's table and the player's own entry.

#include <memory>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "world/DailyTime.h"
#include "world/MenuWidgets.h"

namespace sh {

class DailyController;
class ResultItemController;
class ScrollArea;

class DailyResultMenuController : public Component {
 public:
  // Ranks 1 to 51 are listed here; the results menu after a run lists them all.
  static constexpr size_t kMaxRows = 51;

  TextLabel* descText = nullptr;
  MenuButton closeButton;
  TextLabel* errorText = nullptr;
  Node* scrollUI = nullptr;
  Node* content = nullptr;
  ResultItemController* playerResult = nullptr;  // the player's own entry
  std::vector<ResultItemController*> rows;
  float scrollLength = 0.0f;
  DailyController* dailyController = nullptr;

  void Display(LocalDateTime time);
  void Close();

 private:
  void Build();
  Routine CoDisplayDailyScores(LocalDateTime time);

  MenuLayers layers_;
  std::unique_ptr<MenuLayers> rowLayers_;
  ScrollArea* scrollArea_ = nullptr;
  bool closing_ = false;
};

}  // namespace sh
