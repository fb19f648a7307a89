/*
 * Registers the three floaters that ChainMeter.cpp spawns by name. Each factory puts the
 * controller on the root and the sprite or text on child nodes, then stores pointers to them in
 * the controller. CoFloat uses those pointers unchecked, so a factory must set each one its
 * controller animates.
 */
#include <memory>

#include "board/BoardPrefabs.h"
#include "board/Floaters.h"
#include "platform/engine/ObjectPool.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

namespace {
SpriteRenderer* AddSprite(Node* root, const char* spriteName) {
  auto* sprite = root->CreateChild("sprite")->AddComponent<SpriteRenderer>();
  sprite->spriteName = spriteName;
  // Only a starting value: CoFloat sets the same order again each time the floater is used.
  sprite->sortingOrder = kFloaterOrder;
  return sprite;
}

TextLabel* AddText(Node* root) {
  auto* text = root->CreateChild("text")->AddComponent<TextLabel>();
  text->sortingOrder = kFloaterOrder;
  return text;
}
}  // namespace

void AddFloaterPrefabs(ObjectPool::PrefabTable& table) {
  // The key must match the name given to SpawnFloater, and the controller added must be the type
  // it asks for.
  table.insert_or_assign("bloodFloater", [] {
    auto root = std::make_unique<Node>("bloodFloater");
    auto* floater = root->AddComponent<BloodFloaterController>();
    floater->sprite = AddSprite(root.get(), "bloodDrop");
    return root;
  });
  table.insert_or_assign("ChainScoreFloater", [] {
    auto root = std::make_unique<Node>("ChainScoreFloater");
    auto* floater = root->AddComponent<ChainScoreFloaterController>();
    floater->sprite = AddSprite(root.get(), "chainBadge");
    floater->text = AddText(root.get());
    return root;
  });
  table.insert_or_assign("Floater", [] {
    auto root = std::make_unique<Node>("Floater");
    root->AddComponent<FloaterController>()->text = AddText(root.get());
    return root;
  });
}

}  // namespace sh
