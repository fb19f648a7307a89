#pragma once
// A speech bubble of the lesson and of the tap information: wrapped text on a
// sliced background sized to it, with a shadow. It bounces in and rises out.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

class LayerManager;

class TextBubble : public Component {
 public:
  SpriteRenderer* bg = nullptr;
  SpriteRenderer* shadow = nullptr;
  TextLabel* text = nullptr;
  float maxTextWidth = 760.0f;
  float paddingX = 96.0f;
  float paddingTop = 54.0f;
  float paddingBottom = 62.0f;

  // The pooled object "TextBubble" with its pieces.
  static std::unique_ptr<Node> CreatePrefab();

  // Shows `bubbleText` at `bubblePos` (the parent's space). The colour is not used.
  // Where the bubble of this size may stand near the asked place (the lesson keeps its notes
  // off what they talk about); unset: the asked place.
  std::function<Vec3(Vec3, Vec2)> placeClear;

  void CreateTextBubble(std::string bubbleText, Color bubbleColor, Vec3 bubblePos,
                        LayerManager* layers);
  // Fades and rises, then returns to the pool.
  Routine CoRemove();

  // The background's size once measured, (0, 0) before.
  Vec2 Size() const { return bg ? bg->size : Vec2{}; }
  bool IsLeaving() const { return leaving_; }

  void OnDespawned() override;

 private:
  Routine CoAppear(std::string bubbleText, Vec3 bubblePos, LayerManager* layers);
  bool leaving_ = false;
  RoutineRef appear_;
};

}  // namespace sh
