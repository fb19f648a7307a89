#pragma once
// The back key (Escape on the desktop), acted on when it is released: what it closes or opens
// depends on the scene and on what is open in it.

#include <functional>
#include <vector>

#include "platform/engine/Engine.h"

namespace sh {

class GameController;

class BackKeyManager {
 public:
  static BackKeyManager& Instance();

  // Panels of the main menu that the back key closes before anything else (the daily's error
  // and results, the cross promotion): each returns true when it was open and is now closing.
  std::vector<std::function<bool()>> mainSceneClosers;

  // One release of the back key, by the current scene.
  void OnBackReleased();
  // On the board: hide the pause menu, else leave the results or the odyssee day panel, else
  // pause.
  void OnGameScene(GameController& gc);

 private:
  void OnMainScene();
};

}  // namespace sh
