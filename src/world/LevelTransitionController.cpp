/*
 * Shows the climb from one depth to the next: a column of skulls, a bar growing beside them and
 * the hero's icon moving up. Build makes the sprites once, Setup returns them to invisible, and
 * CoToggleTransitionUI plays the sequence, calling Setup itself if nothing has been built yet. The
 * bar's current height is kept in barHeight_, from which the growth starts.
 */
#include "world/LevelTransitionController.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
// Above everything a board draws.
constexpr int kOrder = 5000;
constexpr float kColumnX = 640.0f;
constexpr float kColumnBottom = -1400.0f;
constexpr float kHeroIconX = 500.0f;

void SetAlpha(SpriteRenderer* s, float a) { s->color.a = a; }

Color Alpha(Color c, float a) {
  c.a = a;
  return c;
}
}  // namespace

// Index 0 is the lowest skull at -1400. An index of kDepthCount is valid too: it is the place
// above the last skull, where the prize icon sits.
float LevelTransitionController::SkullY(int index) {
  return kColumnBottom + kStepHeight * static_cast<float>(index);
}

float LevelTransitionController::CalculateProgressBarHeight(float progress) {
  const float height = progress * kStepHeight;
  Log::Debug("Progress bar height: {0} from progress: {1}", height, progress);
  return height;
}

void LevelTransitionController::SetProgressBar(float height) {
  barHeight_ = height;
  if (!progressBar) return;
  // The bar grows up from the lowest skull.
  progressBar->size.y = height;
  // The position is the bar's centre, so it rises by half the height: at 200 the centre is at
  // -1300 and the lower edge stays at -1400.
  progressBar->node()->localPosition.y = kColumnBottom + height / 2.0f;
}

void LevelTransitionController::Build() {
  if (root_) return;
  root_ = node()->CreateChild("LevelTransition");
  auto sprite = [this](const std::string& name, const char* art, Vec3 at, Vec2 size, int order) {
    Node* n = root_->CreateChild(name);
    n->localPosition = at;
    auto* s = n->AddComponent<SpriteRenderer>();
    s->spriteName = art;
    s->size = size;
    s->sortingOrder = kOrder + order;
    return s;
  };
  overlay =
      sprite("overlay", "overlay", kPanelCentre + Vec3{0, PanelShownY(), 0}, Vec2{3000, 4400}, 0);
  overlay->drawMode = SpriteRenderer::DrawMode::Stretched;
  overlay->color = Color::Bytes(16, 10, 8, 255);
  // One step fewer than there are skulls, since the bar spans the gaps between them.
  const float columnHeight = kStepHeight * (kDepthCount - 1);
  progressBarBg =
      sprite("progressBarBg", "progressBarBg",
             Vec3{kColumnX, kColumnBottom + columnHeight / 2.0f, 0}, Vec2{36, columnHeight}, 1);
  progressBar =
      sprite("progressBar", "progressBar", Vec3{kColumnX, kColumnBottom, 0}, Vec2{24, 0}, 2);
  for (int i = 0; i < kDepthCount; ++i) {
    Vec3 at{kColumnX, SkullY(i), 0};
    levelIconBgs.push_back(
        sprite("levelIconBg" + std::to_string(i), "levelIconBg", at, Vec2{110, 110}, 3));
    levelIcons.push_back(sprite("levelIcon" + std::to_string(i), whiteSkull, at, Vec2{80, 80}, 4));
  }
  fleeceIcon =
      sprite("fleeceIcon", "iconFleece", Vec3{kColumnX, SkullY(kDepthCount), 0}, Vec2{140, 140}, 4);
  keloIcon = sprite("keloIcon", "iconHero", Vec3{kHeroIconX, SkullY(0), 0}, Vec2{110, 110}, 5);
}

void LevelTransitionController::Setup() {
  Build();
  Engine& engine = Engine::Instance();
  // Tweens are ended before the alphas are set, as a fade still running would write over the
  // zeros.
  engine.tweens.KillNode(root_);
  for (SpriteRenderer* s : {overlay, fleeceIcon, keloIcon, progressBar, progressBarBg})
    SetAlpha(s, 0.0f);
  for (size_t i = 0; i < levelIcons.size(); ++i) {
    SetAlpha(levelIcons[i], 0.0f);
    SetAlpha(levelIconBgs[i], 0.0f);
  }
  SetProgressBar(0.0f);
  // The mode is read here and not at each transition, so a change of mode shows in the prize icon
  // only after another Setup.
  const std::string mode = engine.prefs.GetString("gameMode", "");
  if (mode == "expert")
    fleeceIcon->spriteName = appleIcon;
  else if (mode == "daily")
    fleeceIcon->spriteName = shieldIcon;
  else
    fleeceIcon->spriteName = "iconFleece";
}

// Changes alpha only and keeps each sprite's colour. The skulls' backgrounds fade with the bars,
// not with the icons.
void LevelTransitionController::FadeAll(float alpha, float duration, bool icons, bool bars,
                                        bool overlayToo) {
  Tweener& tweens = Engine::Instance().tweens;
  auto fade = [&](SpriteRenderer* s) {
    tweens.Fade(s, Alpha(s->color, alpha), duration, Ease::OutSine);
  };
  if (overlayToo) fade(overlay);
  if (bars) {
    fade(progressBar);
    fade(progressBarBg);
    for (SpriteRenderer* s : levelIconBgs) fade(s);
  }
  if (icons) {
    fade(fleeceIcon);
    fade(keloIcon);
    for (SpriteRenderer* s : levelIcons) fade(s);
  }
}

// Uses the same curve and duration as the hero icon's move, so the two climb together; halfway
// through the time both are about 0.71 of the way up.
Routine LevelTransitionController::CoGrow(float fromHeight, float toHeight, float duration) {
  const double start = Engine::Instance().Time();
  for (double t = 0.0; t < duration; t = Engine::Instance().Time() - start) {
    const float k = Evaluate(Ease::OutSine, static_cast<float>(t / duration));
    SetProgressBar(fromHeight + (toHeight - fromHeight) * k);
    co_await NextFrame();
  }
  // The loop ends before reaching the full duration, so the exact height is set here; a duration
  // of zero lands here directly.
  SetProgressBar(toHeight);
}

Routine LevelTransitionController::CoToggleTransitionUI(bool isActive, int depth) {
  if (!root_) Setup();
  Engine& engine = Engine::Instance();
  // Hiding only starts the fades and returns without waiting. The bars go in 0.1 seconds, the
  // icons in 0.3 and the overlay in 0.5, so the cover is the last to clear.
  if (!isActive) {
    Tweener& tweens = engine.tweens;
    for (SpriteRenderer* s : levelIconBgs)
      tweens.Fade(s, Alpha(s->color, 0.0f), 0.1f, Ease::OutSine);
    tweens.Fade(progressBar, Alpha(progressBar->color, 0.0f), 0.1f, Ease::OutSine);
    tweens.Fade(progressBarBg, Alpha(progressBarBg->color, 0.0f), 0.1f, Ease::OutSine);
    FadeAll(0.0f, 0.3f, true, false, false);
    tweens.Fade(overlay, Alpha(overlay->color, 0.0f), 0.5f, Ease::OutSine);
    co_return;
  }
  // Expert runs climb depths 7 to 16; every mode shows steps 1 to 9.
  if (engine.prefs.GetString("gameMode", "") == "expert") depth -= 6;
  // Depth 1 moves from index 0 to 1. A depth of kDepthCount or more gives the last index twice,
  // and the icon stays where it is.
  const int from = std::clamp(depth - 1, 0, kDepthCount - 1);
  const int to = std::clamp(depth, 0, kDepthCount - 1);
  Log::Info("Transition from index {0} to {1}", from, to);
  // Icon, bar and skulls are put at their starting state before anything is faded in.
  keloIcon->node()->localPosition.y = SkullY(from);
  SetProgressBar(CalculateProgressBarHeight(static_cast<float>(from)));
  for (int i = 0; i < kDepthCount; ++i)
    levelIcons[static_cast<size_t>(i)]->spriteName = i <= from ? goldSkull : whiteSkull;

  engine.tweens.Fade(overlay, Alpha(overlay->color, 1.0f), 0.3f, Ease::OutSine);
  co_await Wait(0.3);
  FadeAll(1.0f, 0.3f, true, true, false);
  // Covers the 0.3 second fade and holds the picture for another 0.4 before the climb.
  co_await Wait(0.7);
  const float fromHeight = barHeight_;
  const float toHeight = CalculateProgressBarHeight(static_cast<float>(to));
  Vec3 heroAt = keloIcon->node()->localPosition;
  heroAt.y = SkullY(to);
  // Not awaited, so it runs alongside CoGrow.
  engine.tweens.MoveLocal(keloIcon->node(), heroAt, 1.0f, Ease::OutSine);
  co_await CoGrow(fromHeight, toHeight, 1.0f);
  co_await Wait(1.0);
  co_await CoToggleTransitionUI(false, 0);
}

}  // namespace sh
