#pragma once
// The lesson's bouncing arrow: points at a button or a cell and bobs while it does.

#include <memory>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

class LayerManager;

class TutorialArrow : public Component {
 public:
  SpriteRenderer* sprite = nullptr;
  bool canPoint = false;
  // How far it bobs, and which way: towards what it points at (down unless turned).
  static constexpr float kBob = 30.0f;
  Vec2 bobToward{0.0f, -1.0f};

  // The pooled object "TutorialArrow".
  static std::unique_ptr<Node> CreatePrefab();

  // Starts bobbing above the rest of the board.
  void PointTo(LayerManager* layers);

  void OnDespawned() override;

 private:
  Routine CoBob();
};

}  // namespace sh
