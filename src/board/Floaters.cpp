/*
 * Animates the three floaters from pop-up to fade and returns each to the pool at the end. Pooled
 * nodes are reused, so every CoFloat first restores order, colour and scale, which the previous
 * flight left faded or changed. The caller must place the node before starting the routine,
 * because the heights are measured from that position.
 */
#include "board/Floaters.h"

#include "platform/engine/Engine.h"

namespace sh {

namespace {
constexpr Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

// The drop and the badge share one motion: they pop up, hold, then rise and fade.
Routine CoRiseAndFade(Node* floater, SpriteRenderer* sprite, TextLabel* text, double hold) {
  Engine& engine = Engine::Instance();
  Tweener& tweens = engine.tweens;
  const float y = floater->localPosition.y;
  floater->localScale = Vec2{0.0f, 0.0f};
  tweens.Scale(floater, Vec2{1.0f, 1.0f}, 0.3f, Ease::OutBack);
  tweens.MoveLocalY(floater, y + 100.0f, 0.3f, Ease::InSine);
  // The pop's 0.3 is added to the hold, so a drop waits 0.9 and a badge 1.5 before rising on.
  co_await Wait(0.3 + hold);
  tweens.MoveLocalY(floater, y + 200.0f, 0.5f, Ease::InSine);
  tweens.Fade(sprite, kClear, 0.3f, Ease::Linear);
  if (text) tweens.Fade(text, kClear, 0.3f, Ease::Linear);
  // Longer than the 0.5 rise and the 0.3 fade, so both tweens finish before the node goes back to
  // the pool.
  co_await Wait(0.6);
  engine.pool.Despawn(floater);
}
}  // namespace

Routine BloodFloaterController::CoFloat() {
  sprite->sortingOrder = kFloaterOrder;
  sprite->color = Color::White();
  Routine motion = CoRiseAndFade(node(), sprite, nullptr, 0.6);
  co_await std::move(motion);
}

Routine ChainScoreFloaterController::CoFloat(int chainedKills) {
  sprite->sortingOrder = kFloaterOrder;
  sprite->color = Color::White();
  text->sortingOrder = kFloaterOrder;
  text->color = Color::White();
  text->text = std::to_string(chainedKills);
  Routine motion = CoRiseAndFade(node(), sprite, text, 1.2);
  co_await std::move(motion);
}

Routine FloaterController::CoFloat(std::string shown) {
  Engine& engine = Engine::Instance();
  Tweener& tweens = engine.tweens;
  Node* floater = node();
  // Dark ink: the sand-coloured floor would swallow white words.
  const Color ink = Color::Bytes(62, 24, 16);
  text->sortingOrder = kFloaterOrder;
  text->color = ink;
  text->text = std::move(shown);
  // Raised before y is read, so words placed at height 0 start at 100, pop to 120 and leave at
  // 220.
  floater->localPosition.y += 100.0f;
  const float y = floater->localPosition.y;
  floater->localScale = Vec2{0.0f, 0.0f};
  tweens.Scale(floater, Vec2{1.2f, 1.2f}, 0.3f, Ease::OutBack);
  tweens.MoveLocalY(floater, y + 20.0f, 0.3f, Ease::InSine);
  co_await Wait(0.3 + 0.6);
  tweens.MoveLocalY(floater, y + 120.0f, 0.5f, Ease::InSine);
  tweens.Scale(floater, Vec2{1.0f, 1.0f}, 0.3f, Ease::Linear);
  // Fades to the ink's own colour at zero alpha; kClear would turn the words white on the way out.
  tweens.Fade(text, Color{ink.r, ink.g, ink.b, 0.0f}, 0.3f, Ease::Linear);
  co_await Wait(0.6);
  engine.pool.Despawn(floater);
}

}  // namespace sh
