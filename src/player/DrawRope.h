#pragma once
// The rope of a thrown hook ("Hook" pooled object): stretched every frame
// between the hook head and its thrower.

#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

class SpriteRenderer;
class Unit;

class DrawRope : public Component {
 public:
  SpriteRenderer* rope = nullptr;  // sliced: its width is its length
  SpriteRenderer* hook = nullptr;  // the hook head
  Unit* hookUnit = nullptr;        // the thrower the rope runs back to
  bool canDraw = false;
  std::string dir = "right";  // "up", "down", "left" or "right"

  // Builds the pooled "Hook" object.
  static std::unique_ptr<Node> CreatePrefab();

  // Starts stretching the rope every frame until `canDraw` is cleared.
  void Begin(Unit* thrower, std::string direction);
  // One frame's stretch.
  void UpdateRope();

  void OnDespawned() override;

 private:
  Routine CoDraw();
};

}  // namespace sh
