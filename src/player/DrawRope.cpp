#include "player/DrawRope.h"

#include <cmath>

#include "board/Unit.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

namespace {
constexpr float kRopeHeight = 24.0f;
}  // namespace

std::unique_ptr<Node> DrawRope::CreatePrefab() {
  auto root = std::make_unique<Node>("Hook");
  auto* drawer = root->AddComponent<DrawRope>();
  Node* ropeNode = root->CreateChild("rope");
  drawer->rope = ropeNode->AddComponent<SpriteRenderer>();
  drawer->rope->spriteName = "rope";
  drawer->rope->drawMode = SpriteRenderer::DrawMode::Sliced;
  drawer->rope->size = Vec2{0.0f, kRopeHeight};
  Node* head = root->CreateChild("hook");
  drawer->hook = head->AddComponent<SpriteRenderer>();
  drawer->hook->spriteName = "hook";
  return root;
}

void DrawRope::Begin(Unit* thrower, std::string direction) {
  hookUnit = thrower;
  dir = std::move(direction);
  canDraw = true;
  StartCoroutine(CoDraw());
}

Routine DrawRope::CoDraw() {
  while (canDraw) {
    UpdateRope();
    co_await NextFrame();
  }
}

void DrawRope::UpdateRope() {
  if (!hookUnit || !rope || !hook) return;
  rope->sortingOrder = hook->sortingOrder + 1;
  // The rope hangs from the hook head (this object's origin) along its local x axis, which
  // the throw turns towards the thrower.
  const Vec3 thrower = hookUnit->node()->WorldPosition();
  const Vec3 origin = node()->WorldPosition();
  const bool vertical = dir == "up" || dir == "down";
  float a = vertical ? thrower.y - origin.y : thrower.x - origin.x;
  if (dir == "right" || dir == "up")
    a += 120.0f;
  else if (dir == "left")
    a -= 120.0f;
  else
    a -= 90.0f;
  // The sign only says which way the art is mirrored; the length is its size.
  const float length = std::fabs(a);
  rope->size.x = length;
  // Sprites are drawn about their centre: half the length puts one end at the head.
  rope->node()->localPosition = Vec3{length / 2.0f, 0.0f, 0.0f};
}

void DrawRope::OnDespawned() {
  canDraw = false;
  hookUnit = nullptr;
  rope->size.x = 0.0f;
  rope->flipX = false;
  rope->node()->localPosition = Vec3{};
  node()->localRotation = 0.0f;
}

}  // namespace sh
