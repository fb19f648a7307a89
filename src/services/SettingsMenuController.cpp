/*
 * Builds the settings panel and ties each row to a preference, a page or a scene. The toggles
 * follow one path: read the preference, store the new value, save, play the click and call
 * RefreshLabels, which reads the labels back from the preferences. The sliders act on the audio at
 * once and are stored in Close. Help and Tutorial leave through CoLeaveFor, which fades the main
 * screen before the scene changes.
 */
#include "services/SettingsMenuController.h"

#include "board/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/LanguageMenuController.h"
#include "services/WebPages.h"
#include "world/GameFlow.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
enum Offset : int { kBg = 0, kText = 2, kButtons = 3 };
constexpr Vec2 kButtonSize{640, 96};
constexpr float kRowStep = 110.0f;

const char* ConfirmTapsKey(int setting) {
  if (setting == settings::kConfirmTapsOn) return "button.confirmTaps.on";
  if (setting == settings::kConfirmTapsOff) return "button.confirmTaps.off";
  // A stored value that is neither on nor off also reads as automatic.
  return "button.confirmTaps.auto";
}

// Replaces the first match only; a text without the placeholder comes back unchanged.
std::string Replace(std::string text, std::string_view what, std::string_view with) {
  if (size_t at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}
}  // namespace

SettingsMenuController* SettingsMenuController::Display(Node* anchor, MainController* main) {
  if (!anchor || !CanOpen()) return nullptr;
  Node* panel = anchor->CreateChild("SettingsMenu");
  panel->localPosition = Vec3{0, 1500, 0};
  auto* menu = panel->AddComponent<SettingsMenuController>();
  // Set before the menu is shown; CoLeaveFor tests it for null, so a menu without a main screen
  // just skips the fade.
  menu->main = main;
  menu->Build();
  menu->ShowMenu();
  return menu;
}

std::string SettingsMenuController::DangerLabel(bool hidden) {
  const char* key = hidden ? "button.dangerTiles.off" : "button.dangerTiles.on";
  std::string text = MenuText(key);
  // A table without the text gives the key back, or nothing.
  if (text.empty() || text == key) text = hidden ? "Danger Tiles: Off" : "Danger Tiles: On";
  return text;
}

void SettingsMenuController::Build() {
  Node* root = node();
  const Vec3 c = kPanelCentre;
  layers_.Panel(root, "bg", "panel", c, Vec2{1000, 1480}, kBg);
  header = layers_.Text(root, "header", c + Vec3{0, 650, 0}, 72, kText);
  header->text = MenuText("button.settings");
  header->color = kMenuInk;
  // Each row lowers y by 110: the seven buttons run from 540 down to -120, the sliders sit at -230
  // and -340, then language at -450 and close at -560. The order of these calls is the order on
  // screen.
  float y = 540;
  auto row = [&](const char* name, auto handler) {
    MenuButton b =
        layers_.Button(root, name, "button", c + Vec3{0, y, 0}, kButtonSize, kButtons, handler);
    y -= kRowStep;
    return b;
  };
  helpButton = row("helpButton", [this] { Help(); });
  tutorialButton = row("tutorialButton", [this] { Tutorial(); });
  privacyButton = row("privacyButton", [this] { Privacy(); });
  dangerButton = row("dangerButton", [this] { ToggleDangerTiles(); });
  marksButton = row("marksButton", [this] { ToggleDangerMarks(); });
  speedButton = row("speedButton", [this] { ToggleGameSpeed(); });
  confirmButton = row("confirmButton", [this] { ToggleConfirmTaps(); });
  auto slider = [&](MenuSlider& s, const char* name, const char* icon, auto handler) {
    layers_.Sprite(root, std::string(name) + "Icon", icon, c + Vec3{-380, y, 0}, Vec2{80, 80},
                   kText);
    s.Build(layers_, root, name, c + Vec3{60, y, 0}, 620, kButtons, handler);
    y -= kRowStep;
  };
  slider(soundSlider, "soundSlider", "iconSound", [this](float v) { OnSoundSliderScrolled(v); });
  slider(musicSlider, "musicSlider", "iconMusic", [this](float v) { OnMusicSliderScrolled(v); });
  languageButton = row("languageButton", [this] { LanguageMenu(); });
  closeButton = row("closeButton", [this] { Close(); });

  Preferences& prefs = Engine::Instance().prefs;
  // Set without notify, so opening the menu leaves the current volumes alone.
  soundSlider.SetValue(prefs.GetFloat("sound", 0.5f));
  musicSlider.SetValue(prefs.GetFloat("music", 0.5f));
  RefreshLabels();
}

void SettingsMenuController::RefreshLabels() {
  Preferences& prefs = Engine::Instance().prefs;
  helpButton.text->text = MenuText("button.help");
  tutorialButton.text->text = MenuText("button.tutorial");
  privacyButton.text->text = MenuText("button.privacy");
  dangerButton.text->text = DangerLabel(prefs.GetBool("hideDangerTiles", false));
  marksButton.text->text =
      MenuText(prefs.GetBool(settings::kDangerMarks, false) ? "button.dangerMarks.on"
                                                            : "button.dangerMarks.off");
  int speed = prefs.GetInt(settings::kGameSpeed, 1);
  // A stored speed that is not an allowed one is shown as 1; the preference itself is not changed
  // here.
  if (!settings::IsGameSpeed(speed)) speed = 1;
  speedButton.text->text = Replace(MenuText("button.speed"), "{0}", std::to_string(speed));
  confirmButton.text->text = MenuText(ConfirmTapsKey(prefs.GetInt(settings::kConfirmTaps, 0)));
  languageButton.text->text = MenuText("button.language");
  closeButton.text->text = MenuText("button.close");
}

// Changes only the volume being heard; the preference is written in Close.
void SettingsMenuController::OnSoundSliderScrolled(float value) {
  Engine::Instance().audio().SetCategoryVolume("Sound", value);
}

void SettingsMenuController::OnMusicSliderScrolled(float value) {
  Engine::Instance().audio().SetCategoryVolume("Music", value);
}

void SettingsMenuController::Close() {
  // The values are stored once, before the slide out starts; later taps find the menu leaving and
  // do nothing.
  if (IsLeaving()) return;
  Preferences& prefs = Engine::Instance().prefs;
  prefs.SetFloat("sound", soundSlider.value());
  prefs.SetFloat("music", musicSlider.value());
  prefs.Save();
  HideMenu();
}

void SettingsMenuController::ToggleDangerTiles() {
  Engine& engine = Engine::Instance();
  // The preference says hidden, the label says shown: a stored true gives the "off" text in
  // DangerLabel.
  engine.prefs.SetBool("hideDangerTiles", !engine.prefs.GetBool("hideDangerTiles", false));
  engine.prefs.Save();
  engine.audio().Play("buttonSound");
  RefreshLabels();
}

void SettingsMenuController::ToggleDangerMarks() {
  Engine& engine = Engine::Instance();
  engine.prefs.SetBool(settings::kDangerMarks,
                       !engine.prefs.GetBool(settings::kDangerMarks, false));
  engine.prefs.Save();
  engine.audio().Play("buttonSound");
  RefreshLabels();
}

void SettingsMenuController::ToggleGameSpeed() {
  Engine& engine = Engine::Instance();
  const int next = settings::NextGameSpeed(engine.prefs.GetInt(settings::kGameSpeed, 1));
  engine.prefs.SetInt(settings::kGameSpeed, next);
  engine.prefs.Save();
  // The preference alone changes nothing in the running game, so the platform is told the new
  // speed as well.
  engine.platform.SetGameSpeed(next);
  engine.audio().Play("buttonSound");
  RefreshLabels();
}

void SettingsMenuController::ToggleConfirmTaps() {
  Engine& engine = Engine::Instance();
  const int now = engine.prefs.GetInt(settings::kConfirmTaps, settings::kConfirmTapsAuto);
  // Goes round from automatic to on to off and back to automatic. An unknown stored value falls
  // into the last case and becomes automatic, which is what the label already showed.
  const int next = now == settings::kConfirmTapsAuto ? settings::kConfirmTapsOn
                   : now == settings::kConfirmTapsOn ? settings::kConfirmTapsOff
                                                     : settings::kConfirmTapsAuto;
  engine.prefs.SetInt(settings::kConfirmTaps, next);
  engine.prefs.Save();
  engine.audio().Play("buttonSound");
  RefreshLabels();
}

void SettingsMenuController::Privacy() {
  Engine::Instance().platform.OpenUrl(WithQuery(PrivacyPageAddress(), "app", "KELO"));
}

void SettingsMenuController::LanguageMenu() {
  if (IsLeaving()) return;
  // Opened first: a menu refused while this one still slides leaves this one in place.
  if (!LanguageMenuController::Display(node()->Parent())) return;
  HideMenu();
}

void SettingsMenuController::Help() {
  // Help and Tutorial share this flag, so once one of them has begun to leave, the other can't
  // start a second departure.
  if (leavingScene_) return;
  StartCoroutine(CoLeaveFor("HelpScene"));
}

void SettingsMenuController::Tutorial() {
  if (leavingScene_) return;
  StartCoroutine(CoLeaveFor("GameScene"));
}

// The scene name is taken by value: the coroutine keeps its own copy across the wait, when the
// caller's string is long gone.
Routine SettingsMenuController::CoLeaveFor(std::string scene) {
  leavingScene_ = true;
  // Close and the toggles have no check of leavingScene_, so their buttons are switched off for
  // the wait.
  layers_.EnableButtons(false);
  if (main && main->overlay) {
    Color opaque = Color::Bytes(16, 10, 8, 255);
    Engine::Instance().tweens.Fade(main->overlay, opaque, 0.3f, Ease::OutSine);
  }
  // Outlasts the 0.3 s fade, so the screen is fully covered when the scene changes.
  co_await Wait(1.0);
  // The lesson has its own starter, which gets the preferences; a plain load serves the help
  // scene.
  if (scene == "GameScene")
    StartLesson(Engine::Instance().prefs);
  else
    LoadManager::Instance().LoadScene(scene, 350);
}

}  // namespace sh
