#pragma once
// The whole game from its first scene: the scenes are registered with the loader and the splash
// scene opens. The window front end calls this instead of building a board itself.

#include "platform/engine/Engine.h"

namespace sh {

class LoadManager;

// The five scenes of the game.
void RegisterGameScenes(LoadManager& loader, bool boardFirst = false);
// `boardFirst`: the splash goes straight to the board of the stored "gameMode" instead of the
// menu (or the first start's lesson); quitting the board still lands on the menu.
void StartGameFlow(Engine& engine, bool boardFirst = false);
// Plays the lesson: the board scene in the mode "tutorial", through the loader's overlay.
// A first start and the settings menu's Tutorial button come here.
void StartLesson(Preferences& prefs, int overlayLayer = 350);

}  // namespace sh
