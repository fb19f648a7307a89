/*
 * Shows the day's goal and hearts in a panel over the board, and lets the player go on or leave.
 * Display builds the nodes on first use, fills them from the board's data, stacks them above the
 * board and slides the panel in. Ok gives the board its buttons back and hides the panel, while
 * Quit covers the screen and loads the main menu. The leaving_ flag lets just one of the two run
 * per showing, and OnDespawned resets the panel so that its nodes can be shown again.
 */
#include "world/OdyseeMenuController.h"

#include <string>

#include "board/GameController.h"
#include "board/LayerManager.h"
#include "platform/engine/Engine.h"
#include "world/LoadManager.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
enum Offset : int { kOverlay = 0, kBg = 1, kInner = 2, kText = 4, kButtons = 5 };
// Above everything a board draws, so the way out hides it at once.
constexpr int kQuitOverlayLayer = 65;
}  // namespace

void OdyseeMenuController::Build() {
  // Display calls this at each showing; without the guard it would add a second set of nodes and
  // three more hearts to heartIcons.
  if (built_) return;
  built_ = true;
  Node* root = node();
  const Vec3 c = kPanelCentre;
  overlay = layers_.Overlay(root, c, kOverlay);
  backdrop = overlay->node()->AddComponent<TapCollider>();
  backdrop->size = Vec2{3000, 4400};
  // Does nothing on purpose: a tap beside the panel ends here.
  backdrop->onTap = [] {};
  bg = layers_.Panel(root, "bg", "panel", c, Vec2{1000, 900}, kBg);
  bgTop = layers_.Sprite(root, "bgTop", "panelHeader", c + Vec3{0, 380, 0}, Vec2{820, 140}, kInner);
  bgTop->drawMode = SpriteRenderer::DrawMode::Sliced;
  holderChains =
      layers_.Sprite(root, "holderChains", "chain", c + Vec3{-380, 560, 0}, Vec2{40, 220}, kBg);
  deco = layers_.Sprite(root, "deco", "iconOdyssey", c + Vec3{0, 240, 0}, Vec2{120, 120}, kInner);
  headerText = layers_.Text(root, "headerText", c + Vec3{0, 380, 0}, 60, kText);
  descText = layers_.Text(root, "descText", c + Vec3{0, 110, 0}, 40, kText);
  descText->wrapWidth = 860;
  descText->color = kMenuInk;
  for (int i = 0; i < 3; ++i)
    heartIcons.push_back(layers_.Sprite(root, "heart" + std::to_string(i), "heartEmpty",
                                        c + Vec3{-130.0f + 130.0f * i, -60, 0}, Vec2{96, 96},
                                        kInner));
  layers_.Sprite(root, "goalIcon", "iconChain", c + Vec3{-60, -190, 0}, Vec2{90, 90}, kInner);
  goalText = layers_.Text(root, "goalText", c + Vec3{40, -190, 0}, 64, kText);
  goalText->color = kMenuInk;
  okButton = layers_.Button(root, "okButton", "buttonGameUp", c + Vec3{0, -340, 0}, Vec2{440, 140},
                            kButtons, [this] { Ok(); });
  okButtonText = okButton.text;
  okButtonSprite = okButton.bg;
  closeButton = layers_.Button(root, "closeButton", "buttonRound", c + Vec3{440, 400, 0},
                               Vec2{120, 120}, kButtons, [this] { Quit(); });
  closeButtonSprite = closeButton.bg;
  closeButtonIcon = layers_.Sprite(closeButton.node, "closeButtonIcon", "iconClose", Vec3{0, 0, 0},
                                   Vec2{64, 64}, kButtons + 1);
}

void OdyseeMenuController::Display() {
  Build();
  leaving_ = false;
  node()->name = "OdysseeMenu";
  // Without a board or its data the panel shows a default OdyseeData.
  const OdyseeData day = GC && GC->odyseeData ? *GC->odyseeData : OdyseeData{};
  okButtonText->text = MenuText("button.embark");
  // The mode's name as the menu's button shows it, in the player's language.
  headerText->text =
      MenuText("button.odysee") + " " + MenuText("odysee.day") + " " + std::to_string(day.day);
  descText->text = MenuText("odysee.desc");
  goalText->text = std::to_string(day.goal);
  // Hearts are only ever filled here, so they must be empty beforehand, as Build and OnDespawned
  // leave them. A health of 2 fills the first two and leaves the third; anything above 3 shows
  // three full hearts.
  for (int i = 0; i < static_cast<int>(heartIcons.size()); ++i)
    if (i < day.health) heartIcons[static_cast<size_t>(i)]->spriteName = "heartFull";
  // If the board reports 40, the base is 50: dimmer at 50, background at 51, texts at 54, buttons
  // at 55. Stack has to run before the slide below, which reads the background's order.
  const int base =
      GC && GC->layerManager ? GC->layerManager->GetNextHighestSortingLayer() + 10 : 10;
  layers_.Stack(base);

  if (GC) GC->SetButtonsEnabled(false);
  EnableTaps(true);
  StartCoroutine(CoShowPanel(PanelSlide{node(), overlay, bg->sortingOrder + 10, -3.0f}));
}

void OdyseeMenuController::Ok() {
  if (leaving_) return;
  leaving_ = true;
  // Ends a slide-in that may still be running, so it doesn't work against the hiding.
  StopAllCoroutines();
  if (GC) GC->SetButtonsEnabled(true);
  EnableTaps(false);
  HidePanel(PanelSlide{node(), overlay, 0, -3.0f});
}

void OdyseeMenuController::Quit() {
  if (leaving_) return;
  leaving_ = true;
  // Has to come before CoQuit is started, or it would stop that coroutine too.
  StopAllCoroutines();
  EnableTaps(false);
  StartCoroutine(CoQuit());
}

Routine OdyseeMenuController::CoQuit() {
  if (GC && GC->gameAnchor && GC->layerManager) {
    // The cover hangs beside the game anchor, not under this panel, and one already there is
    // reused. With no board to cover, the wait and the load still happen.
    Node* sceneRoot = GC->gameAnchor->Parent() ? GC->gameAnchor->Parent() : GC->gameAnchor;
    Node* cover = sceneRoot->Find("fullScreenOverlay");
    if (!cover) cover = sceneRoot->CreateChild("fullScreenOverlay");
    cover->localPosition = kPanelCentre + Vec3{0, PanelShownY(), 0};
    auto* sprite = cover->GetComponent<SpriteRenderer>();
    if (!sprite) sprite = cover->AddComponent<SpriteRenderer>();
    sprite->spriteName = "overlay";
    sprite->size = Vec2{3000, 4400};
    sprite->drawMode = SpriteRenderer::DrawMode::Stretched;
    sprite->color = Color::Bytes(16, 10, 8, 255);
    sprite->sortingOrder = GC->layerManager->GetNextHighestSortingLayer() + kQuitOverlayLayer;
  }
  co_await Wait(1.0);
  // The saved board stays: choosing the odyssee again resumes this day.
  LoadManager::Instance().LoadScene("MainScene", 350);
}

void OdyseeMenuController::EnableTaps(bool enabled) {
  layers_.EnableButtons(enabled);
  // The backdrop is null until Build has run.
  if (backdrop) backdrop->enabled = enabled;
}

void OdyseeMenuController::OnDespawned() {
  leaving_ = false;
  if (!built_) return;
  EnableTaps(false);
  for (SpriteRenderer* heart : heartIcons) heart->spriteName = "heartEmpty";
}

}  // namespace sh
