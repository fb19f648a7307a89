/*
 * Lets the player pick a language on a slider and applies it on Confirm. Display creates the
 * panel, Build fills it and sets it to the stored language, and slider moves pass through StepAt
 * to Select. Until Confirm only the name shown and `selected` change; Close leaves the language as
 * it was.
 */
#include "services/LanguageMenuController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/text/Localization.h"
#include "world/LoadManager.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
enum Offset : int { kBg = 0, kText = 2, kButtons = 3 };
}

// The table follows the enum's order and has one entry per value; a new language needs both, and
// `steps` raised. The names are also what is stored in the preferences.
const char* LanguageMenuController::Name(Languages language) {
  static constexpr const char* names[] = {"English", "German",   "Spanish",          "Portuguese",
                                          "Russian", "Japanese", "ChineseSimplified"};
  return names[static_cast<int>(language)];
}

int LanguageMenuController::IndexOf(const std::string& name) {
  for (int i = 0; i < steps; ++i)
    if (name == Name(static_cast<Languages>(i))) return i;
  return -1;
}

int LanguageMenuController::StepAt(float fraction) {
  // clamp lets NaN through, and converting NaN to int is undefined.
  if (std::isnan(fraction)) return 0;
  const double position = std::clamp(static_cast<double>(fraction), 0.0, 1.0) * (steps - 1);
  // Halves go to the even neighbour: 2.5 is 2, 3.5 is 4.
  const double down = std::floor(position);
  // With seven positions 0.25 lands on 1.5, whose lower step 1 is odd, and becomes 2; 0.75 lands
  // on 4.5 and stays 4.
  const double rest = position - down;
  int step = static_cast<int>(down);
  if (rest > 0.5 || (rest == 0.5 && step % 2 == 1)) ++step;
  return step;
}

LanguageMenuController* LanguageMenuController::Display(Node* anchor) {
  if (!anchor || !CanOpen()) return nullptr;
  Node* panel = anchor->CreateChild("LanguageMenu");
  panel->localPosition = Vec3{0, 1500, 0};
  auto* menu = panel->AddComponent<LanguageMenuController>();
  menu->Build();
  menu->ShowMenu();
  return menu;
}

void LanguageMenuController::Build() {
  Node* root = node();
  const Vec3 c = kPanelCentre;
  layers_.Panel(root, "bg", "panel", c, Vec2{1000, 820}, kBg);
  TextLabel* header = layers_.Text(root, "header", c + Vec3{0, 300, 0}, 72, kText);
  header->text = MenuText("button.language");
  header->color = kMenuInk;
  languageText = layers_.Text(root, "languageText", c + Vec3{0, 150, 0}, 64, kText);
  languageText->color = kMenuInk;
  slider.Build(layers_, root, "languageSlider", c + Vec3{0, 20, 0}, 720, kButtons,
               [this](float f) { OnSliderMoved(f); });
  confirmButton = layers_.Button(root, "confirmButton", "buttonGameUp", c + Vec3{-210, -220, 0},
                                 Vec2{380, 130}, kButtons, [this] { Confirm(); });
  confirmButton.text->text = MenuText("button.confirm");
  closeButton = layers_.Button(root, "closeButton", "button", c + Vec3{210, -220, 0},
                               Vec2{380, 130}, kButtons, [this] { Close(); });
  closeButton.text->text = MenuText("button.close");

  // The player's stored choice comes first; the language now in use serves when there is none.
  std::string stored = Engine::Instance().prefs.GetString("language");
  if (stored.empty()) stored = Localization::Instance().CurrentLanguage();
  int index = IndexOf(stored);
  if (index < 0) {
    Log::Warning("Language {0} is not offered; the menu starts on English", stored);
    index = 0;
  }
  // Selected before the slider is set, so that a move reported by SetValue finds the step
  // unchanged.
  Select(index);
  slider.SetValue(static_cast<float>(index) / (steps - 1));
}

void LanguageMenuController::Select(int index) {
  currentStep = index;
  selected = static_cast<Languages>(index);
  languageText->text = MenuText(std::string("button.") + Name(selected));
}

void LanguageMenuController::OnSliderMoved(float fraction) {
  const int step = StepAt(fraction);
  // Moves within one position are ignored, so the label is not looked up again for each small
  // drag.
  if (step != currentStep) Select(step);
}

// The order matters: the choice is saved and the language switched before the scene loads, so that
// the main menu builds its texts in the new one. The first check ignores taps while the menu is
// already leaving.
void LanguageMenuController::Confirm() {
  if (IsLeaving()) return;
  Engine& engine = Engine::Instance();
  const std::string name = Name(selected);
  engine.prefs.SetString("language", name);
  engine.prefs.Save();
  Localization::Instance().SetLanguage(name);
  engine.platform.LanguageChanged(Localization::Instance().CurrentLanguage());
  layers_.EnableButtons(false);
  LoadManager::Instance().LoadScene("MainScene", 350);
}

void LanguageMenuController::Close() { HideMenu(); }

}  // namespace sh
