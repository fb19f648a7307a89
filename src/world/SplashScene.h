#pragma once
// The first scene: loads the persistent record, sets the start-up flags and sends the player on,
// into the tutorial the very first time and to the main menu afterwards.

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

class SplashController : public Component {
 public:
  // Straight to the board of the stored mode (a mode given on the command line): the menu is
  // skipped, the first start's lesson too.
  bool boardFirst = false;

  Routine CoLoad();
  // Every start's preferences once the record is read: language, version and upgrade flags,
  // the volumes, the intro and the screen offset.
  static void ApplyStartPreferences(Engine& engine);
};

// The scene's root under the engine's scene root; its loading routine is already running.
Node* BuildSplashScene(Engine& engine, bool boardFirst = false);

}  // namespace sh
