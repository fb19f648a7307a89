/*
 * Builds, shows and removes a pooled speech bubble whose background, shadow and tap area are sized
 * to its wrapped text. CreateTextBubble starts CoAppear, which measures the text, waits, then
 * places the pieces and tweens them in. CoRemove stops that routine, fades the pieces out and
 * gives the node back to the pool. OnDespawned then clears the text and sizes, so a reused bubble
 * starts out unmeasured.
 */
#include "player/TextBubble.h"

#include <algorithm>

#include "board/LayerManager.h"
#include "platform/engine/Engine.h"

namespace sh {

namespace {
const Color kTextColor = Color::Bytes(59, 42, 32);
constexpr float kFontSize = 46.0f;
// Above the board's own draw orders, which the lesson's bubbles always cover.
constexpr int kAboveBoard = LayerManager::kNotesAbove;
constexpr Vec3 kShadowOffset{10.0f, -12.0f, 0.0f};

Color Transparent(Color c) { return Color{c.r, c.g, c.b, 0.0f}; }
Color Opaque(Color c, float a = 1.0f) { return Color{c.r, c.g, c.b, a}; }
}  // namespace

std::unique_ptr<Node> TextBubble::CreatePrefab() {
  auto root = std::make_unique<Node>("TextBubble");
  auto* bubble = root->AddComponent<TextBubble>();
  Node* shadowNode = root->CreateChild("shadow");
  shadowNode->localPosition = kShadowOffset;
  bubble->shadow = shadowNode->AddComponent<SpriteRenderer>();
  bubble->shadow->spriteName = "bubbleShadow";
  bubble->shadow->drawMode = SpriteRenderer::DrawMode::Sliced;
  bubble->shadow->size = Vec2{};
  Node* bgNode = root->CreateChild("bg");
  bubble->bg = bgNode->AddComponent<SpriteRenderer>();
  bubble->bg->spriteName = "bubble";
  bubble->bg->drawMode = SpriteRenderer::DrawMode::Sliced;
  // Stays zero until CoAppear has measured the text, which is how Size() tells that the bubble is
  // not laid out yet.
  bubble->bg->size = Vec2{};
  // The bubble takes the tap: a finger on it never reaches the cell below.
  auto* collider = bgNode->AddComponent<TapCollider>();
  collider->size = Vec2{};
  Node* textNode = root->CreateChild("text");
  bubble->text = textNode->AddComponent<TextLabel>();
  bubble->text->fontSize = kFontSize;
  bubble->text->color = kTextColor;
  return root;
}

void TextBubble::CreateTextBubble(std::string bubbleText, Color /*bubbleColor*/, Vec3 bubblePos,
                                  LayerManager* layers) {
  leaving_ = false;
  // The handle is kept so that CoRemove can stop an entrance that is still running.
  appear_ = StartCoroutine(CoAppear(std::move(bubbleText), bubblePos, layers));
}

Routine TextBubble::CoAppear(std::string bubbleText, Vec3 bubblePos, LayerManager* layers) {
  // Made transparent before the wait, so a reused bubble does not show its last look.
  bg->color = Transparent(Color::White());
  shadow->color = Transparent(Color::White());
  text->color = Transparent(kTextColor);
  // The wrap width must be set before measuring, because the height depends on where the lines
  // break.
  text->wrapWidth = maxTextWidth;
  text->text = std::move(bubbleText);
  const Vec2 preferred = text->PreferredSize();
  const float width = std::min(preferred.x, maxTextWidth);
  const float height = preferred.y;
  node()->localScale = Vec2{0.1f, 0.1f};
  co_await Wait(0.2);

  // Asked for after the wait, so the layer is current when the bubble shows. Shadow, background
  // and text take three neighbouring orders from back to front.
  const int layer = (layers ? layers->GetNextHighestSortingLayer() : 0) + kAboveBoard;
  text->sortingOrder = layer + 1;
  bg->sortingOrder = layer;
  shadow->sortingOrder = layer - 1;
  // A text measured at 300 by 50 gives a bubble of 396 by 166 with the default paddings.
  const Vec2 size{width + paddingX, height + paddingTop + paddingBottom};
  node()->localPosition = placeClear ? placeClear(bubblePos, size) : bubblePos;
  bg->size = size;
  shadow->size = size;
  if (auto* collider = bg->node()->GetComponent<TapCollider>()) {
    collider->size = size;
    collider->enabled = true;
  }
  // The paddings differ, so the text is moved off centre by half the difference: (62 - 54) / 2
  // puts it 4 units up, leaving 54 above and 62 below.
  text->node()->localPosition = Vec3{0.0f, (paddingBottom - paddingTop) / 2.0f, 0.0f};

  Tweener& tweens = Engine::Instance().tweens;
  tweens.Scale(node(), Vec2{1.0f, 1.0f}, 0.5f, Ease::OutBounce);
  tweens.Fade(text, Opaque(kTextColor), 0.3f, Ease::OutSine);
  tweens.Fade(bg, Opaque(Color::White()), 0.3f, Ease::OutSine);
  tweens.Fade(shadow, Opaque(Color::White(), 0.5f), 0.3f, Ease::OutSine);
}

Routine TextBubble::CoRemove() {
  // A bubble taken away while it is still coming in must not come in after all.
  StopCoroutine(appear_);
  leaving_ = true;
  Engine& engine = Engine::Instance();
  Tweener& tweens = engine.tweens;
  tweens.Fade(text, Transparent(text->color), 0.3f, Ease::OutSine);
  tweens.Fade(bg, Transparent(bg->color), 0.3f, Ease::OutSine);
  tweens.Fade(shadow, Transparent(shadow->color), 0.3f, Ease::OutSine);
  tweens.MoveLocalY(node(), node()->localPosition.y + 25.0f, 0.5f, Ease::OutBounce);
  // A leaving bubble no longer takes taps, although it is still visible.
  if (auto* collider = bg->node()->GetComponent<TapCollider>()) collider->enabled = false;
  // Outlasts the 0.3 fades and the 0.5 rise, so the node is not returned to the pool in mid-tween.
  co_await Wait(0.6);
  engine.pool.Despawn(node());
}

void TextBubble::OnDespawned() {
  leaving_ = false;
  if (text) text->text.clear();
  if (bg) bg->size = Vec2{};
  if (shadow) shadow->size = Vec2{};
  // CoAppear switches the collider on again once it has a size.
  if (auto* collider = bg ? bg->node()->GetComponent<TapCollider>() : nullptr)
    collider->enabled = false;
}

}  // namespace sh
