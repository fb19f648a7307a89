/*
 * Builds the name menu, keeps its text field running and stores the entered name. Setup builds the
 * widgets and starts the slide-in and the caret loop; the menu then ends through saving or
 * closing, and both go through Leave. Work that must outlast the menu's own routines is started on
 * the daily controller, which has to be set before either exit.
 */
#include "world/UsernameMenuController.h"

#include "platform/engine/Engine.h"
#include "world/BackClosable.h"
#include "world/DailyController.h"
#include "world/DailyMenuSlide.h"
#include "world/DailyProtocol.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
constexpr int kBase = 100;
// Stacking within the menu, from background up to buttons; the close icon takes one more so that
// it lies on its button.
enum Offset : int { kBg = 0, kField = 1, kText = 2, kButtons = 3 };
}  // namespace

void UsernameMenuController::Build() {
  Node* root = node();
  const Vec3 c = kPanelCentre;
  layers_.Panel(root, "bg", "panel", c, Vec2{1000, 760}, kBg);
  descText = layers_.Text(root, "descText", c + Vec3{0, 210, 0}, 46, kText);
  descText->color = kMenuInk;
  // Clear of the close button in the corner.
  descText->wrapWidth = 740;
  SpriteRenderer* fieldBg =
      layers_.Panel(root, "textInput", "panelDark", c + Vec3{0, 0, 0}, Vec2{760, 130}, kField);
  TextLabel* fieldText = layers_.Text(fieldBg->node(), "textInputText", Vec3{0, 0, 0}, 56, kText);
  textInput = fieldBg->node()->AddComponent<TextField>();
  textInput->label = fieldText;
  textInput->characterLimit = kNameLimit;
  // As the label says: a character the name cannot keep is not taken in the first place.
  textInput->lettersAndDigitsOnly = true;
  textInput->onChanged = [this] { UpdateInputText(); };
  textInput->onSubmit = [this] { SaveUserName(); };
  // Tapping the field gives it the keyboard again.
  auto* tap = fieldBg->node()->AddComponent<TapCollider>();
  tap->size = Vec2{760, 130};
  tap->enabled = true;
  tap->onTap = [this] { textInput->Focus(); };
  okButton = layers_.Button(root, "okButton", "buttonGameUp", c + Vec3{0, -230, 0}, Vec2{440, 140},
                            kButtons, [this] { SaveUserName(); });
  okButton.text->text = MenuText("button.confirm");
  closeButton = layers_.Button(root, "closeButton", "buttonRound", c + Vec3{440, 320, 0},
                               Vec2{120, 120}, kButtons, [this] { Close(); });
  layers_.Sprite(closeButton.node, "closeButtonIcon", "iconClose", Vec3{0, 0, 0}, Vec2{64, 64},
                 kButtons + 1);
  layers_.Stack(kBase);
  root->AddComponent<BackClosable>()->onBack = [this] { Close(); };
}

// Build comes first because the lines after it use the label, field and BackClosable it creates.
void UsernameMenuController::Setup() {
  Build();
  node()->name = "UsernameMenu";
  usernameInputDone = false;
  descText->text = MenuText("daily.username.desc");
  textInput->Focus();
  layers_.EnableButtons(true);
  node()->GetComponent<BackClosable>()->MarkShown();
  StartCoroutine(CoSlideDailyMenuIn(node()));
  StartCoroutine(CoCaret());
}

// Has no end of its own: Leave stops it with StopAllCoroutines.
Routine UsernameMenuController::CoCaret() {
  for (;;) {
    textInput->Refresh(Engine::Instance().Time());
    co_await NextFrame();
  }
}

void UsernameMenuController::UpdateInputText() { usernameInput = textInput->Text(); }

void UsernameMenuController::SaveUserName() {
  // Both the field's submit and the button lead here, so a repeat while closing is dropped. The
  // text arrives only through onChanged; an untouched field counts as empty.
  if (closing_ || usernameInput.empty()) return;
  Preferences& prefs = Engine::Instance().prefs;
  prefs.SetString("username", CleanUsername(usernameInput));
  prefs.Save();
  usernameInputDone = true;
  // Started on the daily controller because Leave stops this component's routines.
  dailyController->StartCoroutine(dailyController->CoGetID());
  // The main buttons are not switched back on here; only closing without a name does that.
  Leave(false);
}

void UsernameMenuController::Close() {
  if (closing_) return;
  Preferences& prefs = Engine::Instance().prefs;
  prefs.SetString("fixedDailyTime", "");
  prefs.Save();
  Leave(true);
}

// closing_ is set first so that later saves or closes return at once. Stopping the routines also
// ends a slide-in still under way, which would otherwise move the node against the slide-out.
void UsernameMenuController::Leave(bool enableMainButtons) {
  closing_ = true;
  node()->GetComponent<BackClosable>()->MarkClosed();
  textInput->Blur();
  layers_.EnableButtons(false);
  StopAllCoroutines();
  if (enableMainButtons) dailyController->SetMainButtonsEnabled(true);
  dailyController->StartCoroutine(
      CoSlideDailyMenuOut(node(), 2000.0f, 0.4f, Ease::OutBack, 0.5, nullptr));
}

}  // namespace sh
