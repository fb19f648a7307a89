#include "player/TutorialController.h"

#include "platform/Log.h"

namespace sh {

// The lesson script comes with the tutorial; the board and step counter are used already.
Routine TutorialController::CoNextTutorialStep() {
  Log::Info("Tutorial step {0}", tutorialStep);
  co_return;
}

void TutorialController::RemoveAllTextBubbles() {}
void TutorialController::RemoveAllTutorialArrows() {}

}  // namespace sh
