#include "world/MenuFocus.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/engine/HitTest.h"

namespace sh {

namespace {
// Above the menus and panels, under the alert that stands above everything.
constexpr int kRingOrder = 19000;
constexpr float kRingMargin = 24.0f;
}  // namespace

MenuFocus* MenuFocus::For(Node& root) {
  if (Node* existing = root.Find("menuFocus"))
    if (auto* focus = existing->GetComponent<MenuFocus>()) return focus;
  Node* n = root.CreateChild("menuFocus");
  auto* focus = n->AddComponent<MenuFocus>();
  focus->root_ = &root;
  focus->ring_ = n->AddComponent<SpriteRenderer>();
  focus->ring_->spriteName = "cellCursor";
  focus->ring_->drawMode = SpriteRenderer::DrawMode::Sliced;
  focus->ring_->sortingOrder = kRingOrder;
  focus->ring_->enabled = false;
  focus->StartCoroutine(focus->CoFollow());
  return focus;
}

bool MenuFocus::Pressable(Node* button) const {
  if (!button || !button->ActiveInHierarchy()) return false;
  auto* collider = button->GetComponent<TapCollider>();
  if (!collider || !collider->enabled || !collider->onTap) return false;
  // Covered by something drawn over it, a finger would reach that instead.
  const Vec3 at = button->WorldPosition();
  return FindTapTarget(*root_, Vec2{at.x + collider->offset.x, at.y + collider->offset.y}).node ==
         button;
}

Node* MenuFocus::Focused() const {
  // The button may have gone with its scene: only a live collider leads back to it.
  if (!focused_ || !TapCollider::IsAlive(focused_)) return nullptr;
  Node* button = focused_->node();
  return Pressable(button) ? button : nullptr;
}

void MenuFocus::FocusOn(Node* button) {
  focused_ = button ? button->GetComponent<TapCollider>() : nullptr;
}

bool MenuFocus::Move(int dx, int dy) {
  std::vector<Node*> buttons;
  root_->CollectTagged("button", buttons);
  std::erase_if(buttons, [this](Node* b) { return !Pressable(b); });
  if (buttons.empty()) {
    FocusOn(nullptr);
    Place();
    return false;
  }
  Node* from = Focused();
  if (!from) {
    // The first press shows the ring on the topmost button (screen y grows upwards).
    Node* top = buttons.front();
    for (Node* b : buttons)
      if (b->WorldPosition().y > top->WorldPosition().y) top = b;
    FocusOn(top);
    Place();
    return true;
  }
  const Vec3 a = from->WorldPosition();
  Node* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (Node* b : buttons) {
    if (b == from) continue;
    const Vec3 p = b->WorldPosition();
    // Along the pressed direction (down is y -1 on screen), ahead of the focus only.
    const float ahead =
        dx != 0 ? (p.x - a.x) * static_cast<float>(dx) : (p.y - a.y) * static_cast<float>(-dy);
    const float aside = dx != 0 ? std::fabs(p.y - a.y) : std::fabs(p.x - a.x);
    if (ahead <= 1.0f) continue;
    const float cost = ahead + 2.0f * aside;
    if (cost < bestCost) {
      bestCost = cost;
      best = b;
    }
  }
  if (best) FocusOn(best);
  Place();
  return best != nullptr;
}

bool MenuFocus::Press() {
  Node* button = Focused();
  if (!button) return false;
  // Copied first: the handler may take the button away.
  std::function<void()> handler = button->GetComponent<TapCollider>()->onTap;
  handler();
  return true;
}

void MenuFocus::Place() {
  Node* button = Focused();
  ring_->enabled = button != nullptr;
  if (!button) return;
  const auto* collider = button->GetComponent<TapCollider>();
  const Vec3 at = button->WorldPosition();
  node()->SetWorldPosition(Vec3{at.x + collider->offset.x, at.y + collider->offset.y, at.z});
  const Vec2 scale = button->WorldScale();
  ring_->size = Vec2{collider->size.x * std::fabs(scale.x) + kRingMargin,
                     collider->size.y * std::fabs(scale.y) + kRingMargin};
}

// The ring stays on its button as menus slide, and goes when the button does.
Routine MenuFocus::CoFollow() {
  for (;;) {
    if (ring_->enabled) Place();
    co_await NextFrame();
  }
}

}  // namespace sh
