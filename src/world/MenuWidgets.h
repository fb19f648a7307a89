#pragma once
// Building blocks of the menu panels: sprites, texts and buttons on scene-graph nodes, and the
// draw orders of a panel's parts kept as offsets above a base that each showing chooses.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

// Text on the menus' light panels.
inline const Color kMenuInk = Color::Bytes(59, 42, 32, 255);

struct MenuButton {
  Node* node = nullptr;
  SpriteRenderer* bg = nullptr;
  TextLabel* text = nullptr;
  TapCollider* collider = nullptr;
};

class MenuLayers {
 public:
  SpriteRenderer* Sprite(Node* parent, const std::string& name, const std::string& sprite, Vec3 at,
                         Vec2 size, int offset);
  TextLabel* Text(Node* parent, const std::string& name, Vec3 at, float fontSize, int offset);
  // The screen-wide dimmer behind a panel, clear until the panel shows.
  SpriteRenderer* Overlay(Node* parent, Vec3 at, int offset);
  // A 9-sliced panel background.
  SpriteRenderer* Panel(Node* parent, const std::string& name, const std::string& sprite, Vec3 at,
                        Vec2 size, int offset);
  // A tappable button (tag "button") with a background and a caption; it starts disabled.
  MenuButton Button(Node* parent, const std::string& name, const std::string& sprite, Vec3 at,
                    Vec2 size, int offset, std::function<void()> onTap);

  // Every part drawn at base + its offset.
  void Stack(int base);
  // Only this panel's buttons; the board's own are switched by the board.
  void EnableButtons(bool enabled);
  const std::vector<MenuButton>& Buttons() const { return buttons_; }

 private:
  std::vector<std::pair<SpriteRenderer*, int>> sprites_;
  std::vector<std::pair<TextLabel*, int>> texts_;
  std::vector<MenuButton> buttons_;
};

// The text of a localisation key as the player reads it.
std::string MenuText(std::string_view key);

}  // namespace sh
