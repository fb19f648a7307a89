#pragma once
// The pause menu over the board: quit (abandon in the daily and the lesson), restart, resume,
// the sound and music switches and the two volumes. The board is paused while it shows.

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "services/MenuSlider.h"
#include "world/MenuWidgets.h"

namespace sh {

class GameController;

class PauseMenuController : public Component {
 public:
  GameController* GC = nullptr;
  SpriteRenderer* overlay = nullptr;
  SpriteRenderer* bg = nullptr;
  MenuButton quitButton;
  MenuButton hintButton;  // normal and expert runs only
  MenuButton restartButton;
  MenuButton resumeButton;
  MenuButton soundButton;
  MenuButton musicButton;
  MenuSlider soundSlider;
  MenuSlider musicSlider;

  // The pause menu on this board, shown or sliding; null when none.
  static PauseMenuController* Shown(GameController& gc);

  void Display(GameController& gc);
  void Hide();
  bool IsHiding() const { return hiding_; }

  // Buttons.
  void Quit();
  void Restart();
  void Resume();
  // Closes the menu and asks for a hint on the board.
  void AskHint();
  void ToggleSound();
  void ToggleMusic();
  void OnSoundSliderScrolled(float value);
  void OnMusicSliderScrolled(float value);

  // No restart in the daily and the lesson: one attempt, a fixed script.
  bool CanRestart() const;

  void OnDespawned() override;

 private:
  void Build();
  void RefreshLabels();
  Routine CoShow();
  Routine CoHide();

  MenuLayers layers_;
  bool built_ = false;
  bool hiding_ = false;
};

}  // namespace sh
