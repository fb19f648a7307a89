/*
 * Makes the sprites, labels and buttons of a menu and remembers them, so that the menu can be
 * restacked or locked as a whole. Sprite and Text record what they make with its offset, and
 * Overlay, Panel and Button build on them. The lists hold plain pointers and nothing here removes
 * entries, so the nodes must still exist whenever Stack or EnableButtons is called.
 */
#include "world/MenuWidgets.h"

#include "player/UIController.h"

namespace sh {

SpriteRenderer* MenuLayers::Sprite(Node* parent, const std::string& name, const std::string& sprite,
                                   Vec3 at, Vec2 size, int offset) {
  Node* n = parent->CreateChild(name);
  n->localPosition = at;
  auto* s = n->AddComponent<SpriteRenderer>();
  s->spriteName = sprite;
  s->size = size;
  // Until Stack is called the offset itself is the drawing order, as if the base were 0.
  s->sortingOrder = offset;
  sprites_.emplace_back(s, offset);
  return s;
}

SpriteRenderer* MenuLayers::Overlay(Node* parent, Vec3 at, int offset) {
  SpriteRenderer* s = Sprite(parent, "overlay", "overlay", at, Vec2{3000, 4400}, offset);
  // Stretched over the whole screen: a simple sprite would keep the art's own small size.
  s->drawMode = SpriteRenderer::DrawMode::Stretched;
  // Starts invisible; the caller has to raise the alpha.
  s->color = Color{0, 0, 0, 0};
  return s;
}

SpriteRenderer* MenuLayers::Panel(Node* parent, const std::string& name, const std::string& sprite,
                                  Vec3 at, Vec2 size, int offset) {
  SpriteRenderer* s = Sprite(parent, name, sprite, at, size, offset);
  s->drawMode = SpriteRenderer::DrawMode::Sliced;
  return s;
}

TextLabel* MenuLayers::Text(Node* parent, const std::string& name, Vec3 at, float fontSize,
                            int offset) {
  Node* n = parent->CreateChild(name);
  n->localPosition = at;
  auto* t = n->AddComponent<TextLabel>();
  t->fontSize = fontSize;
  t->sortingOrder = offset;
  texts_.emplace_back(t, offset);
  return t;
}

MenuButton MenuLayers::Button(Node* parent, const std::string& name, const std::string& sprite,
                              Vec3 at, Vec2 size, int offset, std::function<void()> onTap) {
  MenuButton b;
  b.bg = Sprite(parent, name, sprite, at, size, offset);
  b.bg->drawMode = SpriteRenderer::DrawMode::Sliced;
  b.node = b.bg->node();
  b.node->AddTag("button");
  b.text = Text(b.node, name + "Text", Vec3{0, 0, 0}, 44.0f, offset + 1);
  // Leaves a margin of 20 at each side and 10 above and below: a 640 by 150 button gives its label
  // 600 by 130.
  b.text->fitBox = Vec2{size.x - 40.0f, size.y - 20.0f};
  // The light button art takes dark ink; white on it reads at only 2:1.
  if (sprite == "button") b.text->color = Color::Bytes(58, 40, 30);
  b.text->minFontSize = 24.0f;
  b.collider = b.node->AddComponent<TapCollider>();
  b.collider->size = size;
  b.collider->onTap = std::move(onTap);
  // The list and the caller get separate copies, but both point to the same node and collider, so
  // EnableButtons reaches the caller's button.
  buttons_.push_back(b);
  return b;
}

void MenuLayers::Stack(int base) {
  // Counted from the stored offset, not from the present order, so repeated calls do not add up:
  // offset 3 is 103 after Stack(100) and 203 after Stack(200).
  for (auto& [sprite, offset] : sprites_) sprite->sortingOrder = base + offset;
  for (auto& [text, offset] : texts_) text->sortingOrder = base + offset;
}

void MenuLayers::EnableButtons(bool enabled) {
  // Switches the colliders alone; colours and art stay the same. Buttons made after the call are
  // not affected.
  for (MenuButton& b : buttons_) b.collider->enabled = enabled;
}

std::string MenuText(std::string_view key) { return UIController::Text(key); }

}  // namespace sh
