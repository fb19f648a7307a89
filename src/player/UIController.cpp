// The action bar's looks: pressed button, shield/dash swap, labels and counters.
#include "player/UIController.h"

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "player/TutorialSteps.h"
#include "services/PauseMenuController.h"

namespace sh {

namespace {
using A = GameController::ActiveAction;

constexpr Vec2 kButtonSize{295.0f, 220.0f};
// Keep these sizes and the two sprite heights in step: for a centred sprite the bottom edge stays
// at -120 (-10 - 110 and -26 - 94), while the top sinks from 100 to 68.
constexpr Vec2 kPressedSize{295.0f, 188.0f};
constexpr float kSpriteRestY = -10.0f;
constexpr float kSpritePressedY = -26.0f;
constexpr Vec3 kLabelRest{0.0f, 30.0f, 0.0f};
constexpr Vec3 kLabelPressed{0.0f, 6.0f, 0.0f};
constexpr float kShownX = UIController::kButtonXs[0];
// The unused one of shield and dash is parked here by position; its active flag is left alone,
// which the lesson uses to hide and show buttons.
constexpr float kHiddenX = -3000.0f;
constexpr float kTallScreenRatio = 1.9f;
constexpr float kTallScreenDrop = 150.0f;

struct ButtonLook {
  SpriteRenderer* sprite;
  TextLabel* label;
  const char* idle;
  const char* pressed;
  A action;
};

// Reuses a collider the button already has and replaces its handler, so wiring twice does not make
// one tap press twice. The handlers from Setup capture the controller, which must outlive them.
void Wire(Node* button, std::function<void()> press) {
  if (!button) return;
  auto* collider = button->GetComponent<TapCollider>();
  if (!collider) collider = button->AddComponent<TapCollider>();
  collider->onTap = std::move(press);
}

void SetLabel(TextLabel* label, std::string_view key) {
  if (label) label->text = UIController::Text(key);
}
}  // namespace

std::function<std::string(std::string_view)> UIController::localize;
std::function<float()> UIController::screenRatio;

// Without a localizer the key itself is returned, so labels are never left without a text source.
std::string UIController::Text(std::string_view key) {
  return localize ? localize(key) : std::string(key);
}

std::string UIController::DepthShown(const GameController& gc) {
  // Expert runs depths 7 to 16; both modes count 1 to 10.
  const int shown = gc.IsMode("expert") ? gc.depth - 6 : gc.depth;
  return std::to_string(shown) + "/10";
}

// GC must be set before this call: the two refreshes return at once without it, and the lesson
// check fails.
void UIController::Setup() {
  Wire(restartButton, [this] { Pause(); });
  Wire(shieldButton, [this] { ToggleShield(); });
  Wire(hookButton, [this] { ToggleHook(); });
  Wire(throwButton, [this] { ToggleThrow(); });
  Wire(dashButton, [this] { ToggleDash(); });
  Wire(leapButton, [this] { ToggleLeap(); });
  SetLabel(shieldButtonText, "button.shield");
  SetLabel(hookButtonText, "button.hook");
  SetLabel(throwButtonText, "button.throw");
  SetLabel(dashButtonText, "button.dash");
  UpdateButtonUI();

  // The shift is relative to the current position, so a second Setup on the same node would lower
  // it by another 150.
  if (depthUI && screenRatio && screenRatio() >= kTallScreenRatio)
    depthUI->localPosition.y -= kTallScreenDrop;
  if (tutorial::Active(GC)) {
    if (depthText) depthText->enabled = false;
    if (depthIcon) depthIcon->enabled = false;
  }
  ToggleActiveButton();
}

void UIController::UpdateButtonUI() {
  if (!GC) return;
  SetLabel(leapButtonText, GC->canLeapStun ? "button.leap.stun" : "button.leap");
  if (throwButtonText) {
    // With no player the throw label counts as armed and stays fully opaque.
    const bool armed = !GC->player || GC->player->hasShield;
    throwButtonText->color.a = armed ? 1.0f : 0.2f;
  }
  // Must come before the note below, so that regaining the shield hides it in the same refresh.
  if (GC->player && GC->player->hasShield) shieldLost = false;
  if (dashButtonNote) {
    dashButtonNote->enabled = shieldLost;
    SetLabel(dashButtonNote, "button.dash.noShield");
  }
}

// Puts all buttons to rest first and then presses the one whose action is active, so nothing has
// to remember the previous button. With an action that no row holds, such as idle, all stay at
// rest.
void UIController::ToggleActiveButton() {
  if (!GC) return;
  const ButtonLook looks[] = {
      {shieldButtonSprite, shieldButtonText, "buttonGameUp", "buttonGamePressed", A::shield},
      {hookButtonSprite, hookButtonText, "buttonGameUp1", "buttonGamePressed1", A::hook},
      {throwButtonSprite, throwButtonText, "buttonGameUp2", "buttonGamePressed2", A::throwShield},
      {dashButtonSprite, dashButtonText, "buttonGameUp", "buttonGamePressed", A::dash},
      {leapButtonSprite, leapButtonText, "buttonGameUp3", "buttonGamePressed3", A::leap},
  };
  static const Color kRestColor = Color::Bytes(231, 207, 175);
  static const Color kPressedColor = Color::Bytes(255, 208, 65);
  for (const ButtonLook& b : looks) {
    if (!b.sprite || !b.label) continue;
    b.label->node()->localPosition = kLabelRest;
    // Alpha is carried over, since UpdateButtonUI uses it to fade the throw label to 0.2 without a
    // shield.
    b.label->color = Color{kRestColor.r, kRestColor.g, kRestColor.b, b.label->color.a};
    b.sprite->spriteName = b.idle;
    Node* s = b.sprite->node();
    s->localPosition = Vec3{s->localPosition.x, kSpriteRestY, 0.0f};
    b.sprite->size = kButtonSize;
    b.sprite->sortingOrder = kButtonOrder;
    b.label->sortingOrder = kButtonOrder + 1;
  }
  for (const ButtonLook& b : looks) {
    if (b.action != GC->activeAction || !b.sprite || !b.label) continue;
    b.sprite->spriteName = b.pressed;
    b.sprite->size = kPressedSize;
    Node* s = b.sprite->node();
    s->localPosition = Vec3{s->localPosition.x, kSpritePressedY, 0.0f};
    b.label->node()->localPosition = kLabelPressed;
    b.label->color = kPressedColor;
    // Its particles and glow stay above the neighbours.
    b.sprite->sortingOrder = kButtonOrder + 2;
    b.label->sortingOrder = kButtonOrder + 3;
    DisplayButtonParticles(b.sprite);
  }
}

void UIController::DisplayButtonParticles(SpriteRenderer* buttonSprite) {
  if (!buttonSprite || !GC || !GC->gameAnchor) return;
  Engine& engine = Engine::Instance();
  Node* fxNode = engine.pool.Spawn("ButtonParticles", GC->gameAnchor);
  // The effect hangs under the game anchor and the button elsewhere, so the place is passed on in
  // world coordinates.
  fxNode->SetWorldPosition(buttonSprite->node()->WorldPosition());
  if (auto* fx = fxNode->GetComponent<ParticleEffect>()) {
    fx->startColor = Color::Bytes(71, 57, 51);
    // Relies on ToggleActiveButton having raised the sprite first: kButtonOrder + 2 + 5 lies above
    // the pressed label at + 3.
    fx->sortingOrder = buttonSprite->sortingOrder + 5;
    fx->startTime = engine.Time();
    fx->playing = true;
  }
  engine.pool.DespawnAfter(fxNode, 1.0);
}

// Shield and dash share the first place in the bar; the hook button supplies the row's height. If
// one of the three is missing, nothing moves.
void UIController::ToggleDashButton(bool isActive) {
  Node* shown = isActive ? dashButton : shieldButton;
  Node* other = isActive ? shieldButton : dashButton;
  if (!shown || !other || !hookButton) return;
  shown->localPosition = Vec3{kShownX, hookButton->localPosition.y, shown->localPosition.z};
  other->localPosition.x = kHiddenX;
}

void UIController::UpdateUI() {
  if (!GC) return;
  // A health of 2 fills icons 0 and 1 and empties the rest.
  for (size_t i = 0; i < heartIcons.size(); ++i)
    heartIcons[i]->spriteName = static_cast<int>(i) < GC->playerHealth ? "heartFull" : "heartEmpty";

  // Both the mode and its data are needed; without the data the texts fall back to the plain depth
  // and kill count.
  const bool odysee = GC->IsMode("odysee") && GC->odyseeData;
  if (depthText) {
    if (odysee) {
      depthText->text = Text("odysee.day") + " " + std::to_string(GC->odyseeData->day);
    } else {
      depthText->text = DepthShown(*GC);
    }
  }

  // Exactly 3 turns every skull gold; a chain of 2 lights icons 0 and 1 and leaves the others
  // empty.
  const bool gold = GC->killChain == 3;
  for (size_t i = 0; i < skullIcons.size(); ++i) {
    const bool lit = static_cast<int>(i) < GC->killChain;
    skullIcons[i]->spriteName = gold ? "skullGold" : lit ? "skullNormal" : "skullEmpty";
  }

  if (killText) {
    killText->text = std::to_string(GC->maxChainedKill);
    // A best chain of 4 with a goal of 6 reads "4/6"; elsewhere it is just "4".
    if (odysee) killText->text += "/" + std::to_string(GC->odyseeData->goal);
  }
}

void UIController::Pause() {
  // The isPause test keeps a second press from spawning another menu over the open one.
  if (!GC || GC->isPause || !GC->gameAnchor) return;
  // Between turns the board is not paused; the lesson, which holds the taps while its notes are
  // read, always offers a way out.
  if (!GC->canTap && !tutorial::Active(GC)) return;
  Node* menu = Engine::Instance().pool.Spawn("PauseMenu", GC->gameAnchor);
  menu->localPosition = Vec3{0.0f, 1600.0f, -3.0f};
  menu->name = "PauseMenu";
  // Showing the menu pauses the board; the menu itself un-pauses it when it hides.
  auto* pause = menu->GetComponent<PauseMenuController>();
  // The component is added only when the spawned node lacks it, so a reused menu does not collect
  // several.
  if (!pause) pause = menu->AddComponent<PauseMenuController>();
  pause->Display(*GC);
}

}  // namespace sh
