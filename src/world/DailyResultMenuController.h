#pragma once
// The day's results menu: shown when the daily is entered again on a day already played, with
// the time left until the next daily, the day's table and the player's own entry.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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

  // A replay from the server is no larger than this; a larger answer is not a run.
  static constexpr size_t kMaxReplayBytes = 1u << 20;

  TextLabel* watchText = nullptr;  // what watching a run came to, or the run's web address
  MenuButton earlierButton;        // "Earlier days": practise a past day
  // The rows' watch buttons by rank (1-based), for the verified rows only.
  std::vector<std::pair<int, MenuButton>> watchButtons;

  // Set by the game: opens the replay viewer on a replay's text and calls `onClose` once it is
  // closed (this menu may be gone by then, the screen reloaded: the table is shown again); false
  // with `why` when the text is not a replay it can play. Unset: no watch buttons.
  using OpenReplay =
      std::function<bool(std::string replay, std::function<void()> onClose, std::string& why)>;
  static OpenReplay openReplay;

  void Display(LocalDateTime time);
  void Close();
  // Fetches run `run`'s replay off the frame and opens the viewer on it.
  void Watch(int64_t run);
  // The month view of earlier days, over this menu.
  void OpenEarlierDays();

 private:
  void Build();
  Routine CoDisplayDailyScores(LocalDateTime time);
  Routine CoWatch(int64_t run);
  void AddWatchButton(ResultItemController* row, int rank, int64_t run);
  void EnableAll(bool enabled);

  MenuLayers layers_;
  std::unique_ptr<MenuLayers> rowLayers_;
  ScrollArea* scrollArea_ = nullptr;
  bool closing_ = false;
  bool watching_ = false;  // a replay is being fetched or watched
  LocalDateTime time_;
  // Shared with the viewer's close callback, which may come after this menu is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // expires with the menu
};

}  // namespace sh
