#pragma once
// The action bar: the five action buttons and pause, hearts, skulls and the
// depth and best-chain counters. Its toggles choose the hero's action.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

class GameController;

class UIController : public Component {
 public:
  // Texts are shown by key; the window front end sets the lookup (identity until then).
  static std::function<std::string(std::string_view)> localize;
  // The action buttons' row: four places wide enough for the 295-unit buttons to stand apart
  // (the dash takes the shield's), and their draw order; the chosen one is drawn above it.
  static constexpr float kButtonXs[4] = {-468.0f, -156.0f, 156.0f, 468.0f};
  static constexpr int kButtonOrder = 2;
  // Height over width of the screen; the window front end sets it (none: no tall-screen shift).
  static std::function<float()> screenRatio;
  static std::string Text(std::string_view key);
  // The depth counter as the bar shows it outside the odyssee: "1/10" on expert's first
  // depth (raw depth 7), since both modes count their ten depths from 1.
  static std::string DepthShown(const GameController& gc);

  GameController* GC = nullptr;

  Node* restartButton = nullptr;  // the pause button
  Node* shieldButton = nullptr;
  Node* hookButton = nullptr;
  Node* throwButton = nullptr;
  Node* dashButton = nullptr;
  Node* leapButton = nullptr;
  TextLabel* shieldButtonText = nullptr;
  TextLabel* hookButtonText = nullptr;
  TextLabel* throwButtonText = nullptr;
  TextLabel* dashButtonText = nullptr;
  TextLabel* dashButtonNote = nullptr;  // under the dash label: says when the shield is gone
  TextLabel* leapButtonText = nullptr;
  SpriteRenderer* shieldButtonSprite = nullptr;
  SpriteRenderer* hookButtonSprite = nullptr;
  SpriteRenderer* throwButtonSprite = nullptr;
  SpriteRenderer* dashButtonSprite = nullptr;
  SpriteRenderer* leapButtonSprite = nullptr;
  TextLabel* depthText = nullptr;
  SpriteRenderer* depthIcon = nullptr;
  Node* depthUI = nullptr;
  TextLabel* killText = nullptr;
  std::vector<SpriteRenderer*> heartIcons;
  std::vector<SpriteRenderer*> skullIcons;
  Node* buttonAnchor = nullptr;
  Node* boardAnchor = nullptr;  // unused here: the portrait layout places the board itself

  // Wires the buttons and shows the bar's first state (once the scene is built).
  void Setup();

  void UpdateUI();
  void UpdateButtonUI();
  // The thrown shield was destroyed: the dash button says so until the hero holds one again.
  bool shieldLost = false;
  void ToggleActiveButton();
  void DisplayButtonParticles(SpriteRenderer* buttonSprite);
  void ToggleDashButton(bool isActive);
  void Pause();

  // The action choices. Each needs open taps and no pause; none ends the turn.
  void ToggleShield();
  void ToggleHook();
  void ToggleThrow();
  void ToggleDash();
  void ToggleLeap();

 private:
  bool CanChoose() const;
  // Takes the leap highlights away when another action replaces the leap.
  void LeaveLeap();
  void ChooseShield(bool alwaysPose);
  void ChooseThrow();
  void ChooseLeap();
};

}  // namespace sh
