#include "world/LevelTransitionController.h"

#include "platform/Log.h"

namespace sh {

// The overlay itself comes with the depth transition screen; the run flow only starts it.
Routine LevelTransitionController::CoToggleTransitionUI(bool isActive, int depth) {
  Log::Debug("Depth transition {0} after depth {1}", isActive, depth);
  co_return;
}

}  // namespace sh
