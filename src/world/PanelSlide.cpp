/*
 * Carries a board panel between its parked place above the screen and its shown place, with a
 * shake, particles and an overlay around the move. CoShowPanel works out the target from the
 * stored offset and the front end's ratio, waits out the slide, and runs CoShakeNode to its end
 * before it spawns particles. HidePanel first drops the panel's running tweens, then moves it away
 * and hands it back to the pool by a timer.
 */
#include "world/PanelSlide.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "player/UIController.h"

namespace sh {

namespace {
constexpr float kTallScreenRatio = 1.9f;
float g_screenOffset = 0.0f;

Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}
}  // namespace

float PanelShownY(float screenHeight, float screenOffset, float screenRatio) {
  // With height 1420 and offset 100, a ratio of 2.0 gives -(1420 + 100) / 2 = -760; a ratio of
  // 1.78 ignores the offset and gives -710.
  const float o = screenRatio >= kTallScreenRatio ? screenOffset : 0.0f;
  return -(screenHeight + o) / 2.0f;
}

float PanelShownY() {
  // Without a screenRatio hook the ratio counts as 0, below the tall limit, so the offset is left
  // out.
  const float ratio = UIController::screenRatio ? UIController::screenRatio() : 0.0f;
  return PanelShownY(kPanelScreenHeight, g_screenOffset, ratio);
}

void SetScreenOffset(float offset) { g_screenOffset = offset; }
float ScreenOffset() { return g_screenOffset; }

Routine CoShowPanel(PanelSlide slide) {
  Engine& engine = Engine::Instance();
  Node* panel = slide.panel;
  if (slide.overlay) slide.overlay->color = WithAlpha(slide.overlay->color, 0.0f);
  const Vec3 shown{0.0f, PanelShownY(), slide.z};
  TweenRef move = engine.tweens.MoveLocal(panel, shown, 0.3f, Ease::InQuad);
  co_await Wait(0.3);
  // Routines run before tweens in a frame: the shake must start from where the slide ends.
  engine.tweens.Kill(move);
  panel->localPosition = shown;
  co_await CoShakeNode(panel, 12.0f, 0.2f);
  Node* fx = engine.pool.Spawn("MenuParticles", panel);
  fx->localPosition = kPanelCentre;
  if (auto* p = fx->GetComponent<ParticleEffect>()) p->sortingOrder = slide.particleOrder;
  if (slide.overlay)
    engine.tweens.Fade(slide.overlay, WithAlpha(slide.overlay->color, 0.5f), 1.0f, Ease::OutSine);
}

void HidePanel(const PanelSlide& slide) {
  Engine& engine = Engine::Instance();
  // A slide-in tween still running would compete with the move below for the same position.
  engine.tweens.KillNode(slide.panel);
  if (slide.overlay)
    engine.tweens.Fade(slide.overlay, WithAlpha(slide.overlay->color, 0.0f), 0.2f, Ease::OutSine);
  // The 0.2 s delay and 0.5 s of travel add up to the 0.7 s given to DespawnAfter; change them
  // together.
  engine.tweens.MoveLocal(slide.panel, Vec3{0.0f, kPanelParkedY, slide.z}, 0.5f, Ease::OutSine,
                          0.2f);
  engine.pool.DespawnAfter(slide.panel, 0.7);
}

Routine CoShakeNode(Node* node, float magnitude, float duration) {
  const Vec3 rest = node->localPosition;
  const double start = Engine::Instance().Time();
  // A fixed pattern, not a random one: presentation never draws from a game stream.
  for (double t = 0.0; t < duration; t = Engine::Instance().Time() - start) {
    // Falls evenly from 1 to 0: halfway through a shake of 12 the swing is at most 6.
    const float fade = 1.0f - static_cast<float>(t / duration);
    const float phase = static_cast<float>(t) * 90.0f;
    node->localPosition = rest + Vec3{std::sin(phase) * magnitude * fade,
                                      std::cos(phase * 1.3f) * magnitude * fade, 0.0f};
    co_await NextFrame();
  }
  node->localPosition = rest;
}

}  // namespace sh
