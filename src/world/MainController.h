#pragma once
// The main menu: picks the mode, asks whether to resume a saved run, and changes scene.

#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "world/MenuWidgets.h"

namespace sh {

class ContinueMenuController;
class DailyController;

class MainController : public Component {
 public:
  MenuButton normalButton;
  MenuButton expertButton;
  MenuButton dailyButton;
  MenuButton odyseeButton;
  MenuButton trophyButton;
  MenuButton settingsButton;
  MenuButton androidLogin;
  MenuButton promoButton;      // the maker's other games
  MenuButton runsButton;       // the player's runs and statistics
  Node* mainAnchor = nullptr;  // parent of every panel the menu opens
  // The daily challenge: it sets the mode and the date and loads the board itself.
  DailyController* dailyController = nullptr;
  // The layers the intro moves.
  Node* logo = nullptr;
  Node* hero = nullptr;
  Node* monstersBack = nullptr;
  Node* monstersFront = nullptr;
  Node* buttons = nullptr;
  SpriteRenderer* overlay = nullptr;
  std::string sceneToLoad;

  // Lays out the menu and starts it: music, buttons, the overlay fading away.
  void Start();

  // Buttons.
  void Normal();
  void Expert();
  void Daily();
  void Odysee();
  void Trophy();
  void Settings();
  void OpenLoginMenu();
  void CrossPromo();
  void Runs();
  // The intro, when "showIntro" says it is still to play.
  void PlayIntro();
  Routine CoAnnounceIntroEnd();
  // Logs the mode buttons' texts once the buttons stand still.
  void AnnounceInPlace() const;

  ContinueMenuController* DisplayLoadMenu(const std::string& gameMode);
  Routine CoChangeScene();
  void SetButtonsEnabled(bool enabled) { layers_.EnableButtons(enabled); }

 private:
  void Build();
  void ChooseMode(const std::string& mode);

  MenuLayers layers_;
};

Node* BuildMainScene(Engine& engine);

}  // namespace sh
