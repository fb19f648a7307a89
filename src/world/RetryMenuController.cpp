/*
 * Shows a panel over the board that offers to retry the run, and passes the answer to the
 * GameController. Display creates the widgets on first use, fills in their captions, switches the
 * board's buttons off and starts the slide-in. Retry and No are the two ways out: each tells the
 * board what comes next, then Hide sends the panel away. The leaving_ flag ties them together, so
 * one showing gives one answer.
 */
#include "world/RetryMenuController.h"

#include <utility>
#include <vector>

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
enum Offset : int { kOverlay = 0, kBg = 1, kText = 3, kButtons = 4 };
}

void RetryMenuController::Build() {
  // A pooled node can be shown again, and a second build would add the same children twice. Later
  // showings only refresh the texts.
  if (built_) return;
  built_ = true;
  Node* root = node();
  const Vec3 c = kPanelCentre;
  overlay = layers_.Overlay(root, c, kOverlay);
  bg = layers_.Panel(root, "bg", "panel", c, Vec2{1000, 760}, kBg);
  layers_.Sprite(root, "bgTop", "panelHeader", c + Vec3{0, 300, 0}, Vec2{800, 140}, kBg + 1)
      ->drawMode = SpriteRenderer::DrawMode::Sliced;
  headerText = layers_.Text(root, "headerText", c + Vec3{0, 300, 0}, 64, kText);
  descText = layers_.Text(root, "descText", c + Vec3{0, 110, 0}, 44, kText);
  descText->wrapWidth = 860;
  descText->color = kMenuInk;
  countdownText = layers_.Text(root, "countdownText", c + Vec3{0, -20, 0}, 56, kText);
  countdownText->color = kMenuInk;
  Node* buttons = root->CreateChild("buttons");
  buttons->localPosition = c + Vec3{0, -230, 0};
  retryButton = layers_.Button(buttons, "retryButton", "buttonGameUp", Vec3{-220, 0, 0},
                               Vec2{400, 140}, kButtons, [this] { Retry(); });
  // The caption's shadow, one step under it.
  retryShadowText =
      layers_.Text(retryButton.node, "retryButtonShadow", Vec3{0, -5, 0}, 44, kButtons);
  retryShadowText->color = Color{0, 0, 0, 0.5f};
  noButton = layers_.Button(buttons, "noButton", "button", Vec3{220, 0, 0}, Vec2{400, 140},
                            kButtons, [this] { No(); });
}

RetryMenuController* RetryMenuController::Shown(GameController& gc) {
  if (!gc.gameAnchor) return nullptr;
  std::vector<RetryMenuController*> offers;
  gc.gameAnchor->GetComponentsInChildren(offers);
  for (RetryMenuController* offer : offers)
    if (Engine::Instance().pool.IsSpawned(offer->node()) && offer->node()->active()) return offer;
  return nullptr;
}

void RetryMenuController::Display() {
  Build();
  leaving_ = false;
  node()->name = "RetryMenu";
  retryButton.text->text = MenuText("button.retry");
  retryShadowText->text = MenuText("button.retry");
  noButton.text->text = MenuText("button.not");
  headerText->text = MenuText("retry.header");
  descText->text = MenuText("retry.desc.unlock");
  countdownText->node()->localScale = Vec2{0, 0};
  // Five above the board's highest layer: if that is 20, the panel starts at 25. Without a board
  // or layer manager it starts at 5.
  const int base = GC && GC->layerManager ? GC->layerManager->GetNextHighestSortingLayer() + 5 : 5;
  layers_.Stack(base);

  Engine& engine = Engine::Instance();
  // The board waits under the offer: its buttons first, then this panel's own.
  if (GC) GC->SetButtonsEnabled(false);
  layers_.EnableButtons(true);
  engine.audio().Stop("gameMusic");
  engine.audio().Play("resultMusic");
  StartCoroutine(CoShow());
}

Routine RetryMenuController::CoShow() {
  Routine slide = CoShowPanel(PanelSlide{node(), overlay, bg->sortingOrder + 10, -3.0f});
  co_await std::move(slide);
  // Where its buttons stand for good: scripts tap them after this line.
  Log::Info("Retry offered");
}

void RetryMenuController::Hide() {
  // CoShow may still be sliding in. Stopping it keeps "Retry offered" from being logged for a
  // panel on its way out.
  StopAllCoroutines();
  layers_.EnableButtons(false);
  HidePanel(PanelSlide{node(), overlay, 0, -3.0f});
}

void RetryMenuController::Retry() {
  if (leaving_) return;
  // Set before the board is called, so a second tap on either button returns early.
  leaving_ = true;
  if (GC) GC->Retry();
  Hide();
}

void RetryMenuController::No() {
  if (leaving_) return;
  leaving_ = true;
  Engine::Instance().audio().Stop("resultMusic");
  if (GC) GC->DisplayResultMenu(false);
  Hide();
}

void RetryMenuController::OnDespawned() {
  leaving_ = false;
  // Before the first Build there are no buttons to switch off.
  if (built_) layers_.EnableButtons(false);
}

}  // namespace sh
