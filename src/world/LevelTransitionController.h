#pragma once
// The climb between two depths, shown over the board: a column of skulls, one per depth, with a
// progress bar and the hero's icon moving up one step.

#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

class LevelTransitionController : public Component {
 public:
  static constexpr int kDepthCount = 10;
  static constexpr float kStepHeight = 130.0f;

  SpriteRenderer* overlay = nullptr;
  SpriteRenderer* fleeceIcon = nullptr;
  SpriteRenderer* keloIcon = nullptr;
  std::vector<SpriteRenderer*> levelIcons;  // bottom to top
  std::vector<SpriteRenderer*> levelIconBgs;
  SpriteRenderer* progressBar = nullptr;
  SpriteRenderer* progressBarBg = nullptr;
  const char* goldSkull = "skullGold";
  const char* whiteSkull = "skullNormal";
  const char* shieldIcon = "iconShield";
  const char* appleIcon = "iconApple";

  // Builds the overlay once and makes it transparent, its trophy icon chosen by the mode.
  void Setup();
  // Shows the climb after `depth` was cleared, then hides it; (false, _) hides it.
  Routine CoToggleTransitionUI(bool isActive, int depth);

  static float CalculateProgressBarHeight(float progress);
  void SetProgressBar(float height);
  float ProgressBarHeight() const { return barHeight_; }
  // Height of skull `index` in the overlay.
  static float SkullY(int index);

 private:
  void Build();
  void FadeAll(float alpha, float duration, bool icons, bool bars, bool overlayToo);
  Routine CoGrow(float fromHeight, float toHeight, float duration);

  Node* root_ = nullptr;
  float barHeight_ = 0.0f;
};

}  // namespace sh
