/*
 * Runs the life of a pop-up menu: ShowMenu registers it in open_, silences the other buttons and
 * slides it in; HideMenu slides it out, and CoHide unregisters it, restores the buttons and
 * deletes the node. open_ is shared by the menus of one thread and decides who may open and whose
 * buttons stay awake.
 */
#include "services/MenuController.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "world/BackClosable.h"
#include "world/PanelSlide.h"

namespace sh {

thread_local std::vector<MenuController*> MenuController::open_;

namespace {
bool IsUnder(const Node* node, const Node* ancestor) {
  for (const Node* n = node; n; n = n->Parent())
    if (n == ancestor) return true;
  return false;
}
}  // namespace

// Covers a menu destroyed without HideMenu, for instance with its scene; open_ would otherwise
// keep a dangling pointer.
MenuController::~MenuController() { std::erase(open_, this); }

bool MenuController::CanOpen() {
  for (const MenuController* m : open_)
    if (m->sliding_) {
      Log::Info("A menu is still sliding; the new one is not opened");
      return false;
    }
  return true;
}

void MenuController::SetButtonsActive(Node& root, bool active, const Node* keep) {
  std::vector<Node*> buttons;
  root.CollectTagged("button", buttons);
  for (Node* b : buttons) {
    if (keep && IsUnder(b, keep)) continue;
    if (auto* c = b->GetComponent<TapCollider>()) c->enabled = active;
  }
}

bool MenuController::ShowMenu() {
  if (!CanOpen()) return false;
  // Never opened under a panel that stands above the menus: its buttons would be hidden.
  if (BackClosable* panel = BackClosable::Topmost(*Engine::Instance().sceneRoot)) {
    Log::Info("{0} is open; the menu is not opened under it", panel->node()->name);
    return false;
  }
  open_.push_back(this);
  shownAt_ = BackClosable::NextStamp();
  Engine& engine = Engine::Instance();
  // This menu's own buttons are left out of the sweep and switched on through layers_ below.
  SetButtonsActive(*engine.sceneRoot, false, node());
  layers_.Stack(kMenuBase);
  layers_.EnableButtons(true);
  StartCoroutine(CoShow());
  return true;
}

Routine MenuController::CoShow() {
  sliding_ = true;
  Engine& engine = Engine::Instance();
  engine.audio().Play("menuAppear");
  engine.tweens.MoveLocal(node(), Vec3{0.0f, PanelShownY(), 0.0f}, 0.3f, Ease::InQuad);
  co_await Wait(0.3);
  Node* fx = engine.pool.Spawn("MenuParticles", node());
  fx->localPosition = kPanelCentre;
  if (auto* p = fx->GetComponent<ParticleEffect>()) p->sortingOrder = kParticleOrder;
  sliding_ = false;
}

void MenuController::HideMenu() {
  if (leaving_) return;
  leaving_ = true;
  // Stops a CoShow still waiting, which would otherwise spawn particles and clear sliding_ during
  // the slide out.
  StopAllCoroutines();
  layers_.EnableButtons(false);
  StartCoroutine(CoHide());
}

Routine MenuController::CoHide() {
  sliding_ = true;
  Engine& engine = Engine::Instance();
  engine.tweens.KillNode(node());
  engine.tweens.MoveLocal(node(), Vec3{0.0f, kPanelParkedY, 0.0f}, 0.4f, Ease::OutBack);
  // Longer than the 0.4 s slide, so the panel has arrived before it is removed.
  co_await Wait(0.5);
  sliding_ = false;
  std::erase(open_, this);
  // Another menu still open keeps the rest inert and only its own buttons awake.
  if (open_.empty()) {
    SetButtonsActive(*engine.sceneRoot, true);
  } else {
    SetButtonsActive(*engine.sceneRoot, false, open_.back()->node());
    if (!open_.back()->leaving_) open_.back()->layers_.EnableButtons(true);
  }
  // Deletion is deferred because this coroutine belongs to a component of the very node being
  // removed.
  if (auto owned = node()->Detach()) engine.scheduler.DeferDelete(std::move(owned));
}

}  // namespace sh
