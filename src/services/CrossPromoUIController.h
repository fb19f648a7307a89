#pragma once
// The panel of the maker's other games on the main menu: a list downloaded each time it opens,
// each entry with its own downloaded icon, and links to the newsletter and the community.

#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "world/MenuWidgets.h"

namespace sh {

class CrossPromoGameListItemController;

class CrossPromoUIController : public Component {
 public:
  static constexpr const char* kUserAgent =
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:69.0) Gecko/20100101 Firefox/69.0";
  static constexpr float kShownY = 0.0f;
  static constexpr float kHiddenY = 3000.0f;
  static constexpr int kBaseOrder = 200;

  Node* topAnchor = nullptr;  // slides in and out
  Node* content = nullptr;    // the list's entries
  std::vector<CrossPromoGameListItemController*> entries;
  MenuButton closeButton, newsletterButton, discordButton;
  bool isOpen = false;
  bool listDone = false;  // the list's download has ended, well or not

  ~CrossPromoUIController() override;
  // The panel under `parent` (the main menu's anchor), built from its template, hidden.
  static CrossPromoUIController* Create(Node* parent);
  // The panel on screen, if any (the back key closes it).
  static CrossPromoUIController* Current();

  void Display();
  void Close();
  void Newsletter();
  void Discord();
  Routine CoDisplay(bool isActive);

 private:
  void Build();
  Routine CoLoadList(std::string url);
  void ClearEntries();
  void SetOtherButtons(bool enabled);

  MenuLayers layers_;
  std::vector<TapCollider*> madeInert_;
};

// The main menu's promotion button.
class CrossPromoButtonController : public Component {
 public:
  Node* parent = nullptr;  // where the panel goes
  CrossPromoUIController* panel = nullptr;
  void Toggle(bool isVisible);
};

}  // namespace sh
