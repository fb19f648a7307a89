/*
 * Slides a daily menu in or out by starting a tween and waiting beside it. The wait, not the end
 * of the tween, decides when the particles start and when the menu is destroyed.
 */
#include "world/DailyMenuSlide.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "world/PanelSlide.h"

namespace sh {

Routine CoSlideDailyMenuIn(Node* menu) {
  Engine& engine = Engine::Instance();
  engine.audio().Play("menuAppear");
  menu->localPosition = Vec3{0.0f, kDailyMenuStartY, 0.0f};
  engine.tweens.MoveLocal(menu, Vec3{0.0f, PanelShownY(), 0.0f}, 0.3f, Ease::InQuad);
  co_await Wait(0.3);
  Node* fx = menu->CreateChild("menuParticles");
  fx->localPosition = kPanelCentre;
  auto* particles = fx->AddComponent<ParticleEffect>();
  particles->effectName = "MenuParticles";
  particles->sortingOrder = 101;
  particles->startTime = engine.Time();
}

Routine CoSlideDailyMenuOut(Node* menu, float y, float duration, Ease ease, double destroyAfter,
                            std::function<void()> gone) {
  Engine& engine = Engine::Instance();
  // Stops a slide in that is still running, so that two tweens do not move one node.
  engine.tweens.KillNode(menu);
  engine.tweens.MoveLocal(menu, Vec3{0.0f, y, 0.0f}, duration, ease);
  co_await Wait(destroyAfter);
  // destroyAfter may be shorter than duration, so a tween can still hold the node here.
  engine.tweens.KillNode(menu);
  if (auto owned = menu->Detach()) engine.scheduler.DeferDelete(std::move(owned));
  if (gone) gone();
}

}  // namespace sh
