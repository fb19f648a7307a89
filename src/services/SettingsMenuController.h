#pragma once
// The settings menu over the main menu: help, the lesson, the privacy page, the danger display
// and its colour-blind marks, the game speed, confirm taps, the two volumes and the language.

#include <string>

#include "services/MenuController.h"
#include "services/MenuSlider.h"

namespace sh {

class MainController;

class SettingsMenuController : public MenuController {
 public:
  MainController* main = nullptr;
  MenuButton helpButton;
  MenuButton tutorialButton;
  MenuButton privacyButton;
  MenuButton dangerButton;
  MenuButton marksButton;
  MenuButton speedButton;
  MenuButton confirmButton;
  MenuButton languageButton;
  MenuButton closeButton;
  MenuSlider soundSlider;
  MenuSlider musicSlider;
  TextLabel* header = nullptr;

  // Builds the menu under `anchor` (at (0, 1500)) and slides it in; null when refused.
  static SettingsMenuController* Display(Node* anchor, MainController* main);

  // Buttons.
  void Help();
  void Tutorial();
  void Close();
  void Privacy();
  void ToggleDangerTiles();
  void ToggleDangerMarks();
  void ToggleGameSpeed();
  // Confirm taps: for a finger's taps (auto), always, never, and round again.
  void ToggleConfirmTaps();
  void LanguageMenu();
  void OnSoundSliderScrolled(float value);
  void OnMusicSliderScrolled(float value);

  // The danger button's text for the stored setting.
  static std::string DangerLabel(bool hidden);

 private:
  void Build();
  void RefreshLabels();
  Routine CoLeaveFor(std::string scene);
  bool leavingScene_ = false;
};

}  // namespace sh
