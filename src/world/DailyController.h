#pragma once
// The daily challenge from the main menu's Daily button: the server's date, a name and a user id
// for a first-time player, then the day's run, or the day's table when the day was played.

#include <functional>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "world/DailyErrorController.h"
#include "world/DailyTime.h"

namespace sh {

class DailyPracticeMenuController;
class DailyResultMenuController;
class UsernameMenuController;

class DailyController : public Component {
 public:
  // Gone with its scene: a request in flight is cancelled and its spinner stops.
  ~DailyController() override;

  Node* mainAnchor = nullptr;  // where the menus are placed
  // Switches the main menu's buttons.
  std::function<void(bool)> setMainButtons;

  void Load();
  Routine CoGetServerTime();
  Routine CoLoadUsernameMenu();
  Routine CoGetID();
  void StartDaily();
  Routine CoStartDaily();
  Routine CoStartPractice();
  void DisplayError(DailyErrorController::DailyErrorType type);
  DailyResultMenuController* DisplayResults(LocalDateTime time);
  // "Earlier days" from the day's results menu; `onClose` runs when it is closed without a day.
  DailyPracticeMenuController* DisplayPracticeMonth(LocalDateTime today,
                                                    std::function<void()> onClose);
  // Plays `day`'s daily for practice: unranked, and today's daily stays as it was.
  void StartPractice(LocalDateTime day);

  void SetMainButtonsEnabled(bool enabled);

 private:
  Node* CreateMenu(const char* name);
  void Spin(bool on);

  bool spinning_ = false;  // this flow started the activity indicator
};

}  // namespace sh
