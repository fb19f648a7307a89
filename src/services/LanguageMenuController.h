#pragma once
// The language menu: a slider of seven positions, one per language, the chosen language's
// name, and Confirm, which reloads the main menu in it.

#include <string>

#include "services/MenuController.h"
#include "services/MenuSlider.h"

namespace sh {

class LanguageMenuController : public MenuController {
 public:
  // Menu order; the slider's positions.
  enum class Languages {
    English,
    German,
    Spanish,
    Portuguese,
    Russian,
    Japanese,
    ChineseSimplified
  };
  static constexpr int steps = 7;

  static const char* Name(Languages language);
  // The index of a language name, or -1.
  static int IndexOf(const std::string& name);
  // The slider position of a fraction: fraction x (steps - 1), halves to the even neighbour.
  static int StepAt(float fraction);

  MenuSlider slider;
  TextLabel* languageText = nullptr;
  MenuButton confirmButton;
  MenuButton closeButton;
  int currentStep = 99;  // no position yet
  Languages selected = Languages::English;

  // Placed under `anchor` (the object tagged "UIAnchor") at (0, 1500); null when refused.
  static LanguageMenuController* Display(Node* anchor);

  void OnSliderMoved(float fraction);
  void Confirm();
  void Close();

 private:
  void Build();
  void Select(int index);
};

}  // namespace sh
