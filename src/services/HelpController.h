#pragma once
// The help screen: what the board's preview shows, then every enemy kind in a scrolling list,
// each with its animation, its name and what it does. Scrolled by dragging, by the mouse wheel and
// by the arrow and page keys.

#include <array>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "world/MenuWidgets.h"

namespace sh {

class HelpController : public Component {
 public:
  // The list's order, by the texts' names ("help." + name).
  static constexpr std::array<std::string_view, 11> kUnits{
      "wardog",  "centaur", "minotaur",   "gator",  "satyr", "medusa",
      "cyclops", "waller",  "obstructor", "leaper", "mimic"};
  // The clip each name shows.
  static const char* ClipFor(std::string_view name);
  // The screen height classes: 2048 below a ratio of 1.5, 1920 at 1.5, 2272 above.
  static int ScreenHeightClass(float ratio);

  Node* content = nullptr;  // moved up to scroll
  MenuButton closeButton;
  float scroll = 0.0f;
  float maxScroll = 0.0f;

  void Setup();
  // Moves the list by `amount` board units (positive shows what lies further down).
  void Scroll(float amount);
  void Close();

 private:
  MenuLayers layers_;
  float dragStartY_ = 0.0f;
  float dragStartScroll_ = 0.0f;
  bool leaving_ = false;
  SpriteRenderer* overlay_ = nullptr;
  Routine CoClose();
};

Node* BuildHelpScene(Engine& engine);

}  // namespace sh
