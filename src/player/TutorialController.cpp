#include "player/TutorialController.h"

#include "platform/Log.h"

namespace sh {

// The lesson script comes with the tutorial; the board and step counter are used already.
Routine TutorialController::CoNextTutorialStep() {
  Log::Info("Tutorial step {0}", tutorialStep);
  co_return;
}

Routine TutorialController::CoCreateTimedTextBubble(std::string text, Vec3 /*position*/,
                                                    double delay) {
  co_await Wait(delay);
  Log::Info("Tutorial bubble: {0}", text);
}

void TutorialController::RemoveAllTextBubbles() {}
void TutorialController::RemoveAllTutorialArrows() {}

}  // namespace sh
