#pragma once
// The first scene: loads the persistent record, sets the start-up flags and sends the player on,
// into the tutorial the very first time and to the main menu afterwards.

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Routine.h"

namespace sh {

class SplashController : public Component {
 public:
  Routine CoLoad();
};

// The scene's root under the engine's scene root; its loading routine is already running.
Node* BuildSplashScene(Engine& engine);

}  // namespace sh
