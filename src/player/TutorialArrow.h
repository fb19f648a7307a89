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

  // The pooled object "TutorialArrow".
  static std::unique_ptr<Node> CreatePrefab();

  // Starts bobbing above the rest of the board.
  void PointTo(LayerManager* layers);

  void OnDespawned() override;

 private:
  Routine CoBob();
};

}  // namespace sh
