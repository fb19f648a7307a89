/*
 * Checks how DrawList flattens a node tree into one ordered list of things to draw. Each test
 * builds a small tree, calls Collect on its root and reads Items back in drawing order. Trees
 * without animation clips pass an empty expander; the clip test supplies its own in place of real
 * art.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/assets/AnimationClip.h"
#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sdl/DrawList.h"

namespace sh {
namespace {

// The name serves as node name and sprite name, so Names can tell from the list which sprite was
// drawn where.
SpriteRenderer* Sprite(Node* parent, const char* name, int order) {
  Node* n = parent->CreateChild(name);
  auto* s = n->AddComponent<SpriteRenderer>();
  s->spriteName = name;
  s->sortingOrder = order;
  return s;
}

std::vector<std::string> Names(const DrawList& list) {
  std::vector<std::string> out;
  for (const DrawItem& item : list.Items())
    out.push_back(item.sprite ? item.sprite->spriteName : item.text ? item.text->text : "fx");
  return out;
}

TEST(DrawList, SortsByOrderThenSceneOrderAndSkipsWhatIsHidden) {
  Node root("root");
  Sprite(&root, "high", 9);
  Sprite(&root, "firstLow", 1);
  Sprite(&root, "secondLow", 1);  // same order: created later, drawn later
  // The three hidden sprites all have order 5, so one that slipped through would show up between
  // "text" (3) and "high" (9).
  Sprite(&root, "disabled", 5)->enabled = false;
  Sprite(&root, "invisible", 5)->color.a = 0.0f;
  Node* hidden = root.CreateChild("hiddenGroup");
  Sprite(hidden, "underInactive", 5);
  // The child's own renderer stays enabled; only its parent is inactive.
  hidden->SetActive(false);
  auto* label = root.CreateChild("label")->AddComponent<TextLabel>();
  label->text = "text";
  label->sortingOrder = 3;
  DrawList list;
  list.Collect(root, {});
  EXPECT_EQ(Names(list), (std::vector<std::string>{"firstLow", "secondLow", "text", "high"}));
}

TEST(DrawList, WorldTransformsComposeLikeTheSceneGraph) {
  Node root("root");
  Node* anchor = root.CreateChild("anchor");
  // A mirrored, uneven scale with a quarter turn makes the order of composition visible: the
  // child's (10, 5) lands at (90, -60) if scaled before turning, but at (105, -30) if turned
  // first.
  anchor->localPosition = {100, -50, 0};
  anchor->localScale = {-1, 2};
  anchor->localRotation = std::numbers::pi_v<float> / 2;
  SpriteRenderer* s = Sprite(anchor, "child", 0);
  s->node()->localPosition = {10, 5, 0};
  s->node()->localRotation = 0.25f;
  DrawList list;
  list.Collect(root, {});
  ASSERT_EQ(list.Items().size(), 1u);
  const WorldTransform& t = list.Items()[0].transform;
  Vec3 expected = s->node()->WorldPosition();
  EXPECT_NEAR(t.position.x, expected.x, 1e-4);
  EXPECT_NEAR(t.position.y, expected.y, 1e-4);
  EXPECT_EQ(t.scale, s->node()->WorldScale());
  EXPECT_NEAR(t.rotation, s->node()->WorldRotation(), 1e-6);
}

TEST(DrawList, ClipSpritesJoinTheOrderWithTheClipsOffset) {
  Node root("root");
  Sprite(&root, "floor", 10);
  Node* unit = root.CreateChild("unit");
  auto* clip = unit->AddComponent<AnimationClip>();
  clip->sortingOrder = 12;
  Sprite(&root, "selection", 13);
  ClipExpander expand = [](const AnimationClip&, const WorldTransform& world,
                           std::vector<ClipSpriteOut>& out) {
    // The last number is added to the clip's sorting order: arm 12 + 2 = 14 goes above the
    // selection's 13, body 12 + 0 = 12 below it. The arm is pushed first to show that the offset
    // decides, not the order of pushing.
    out.push_back({{"arm", world, Color::White()}, 2});  // above the selection
    out.push_back({{"body", world, Color::White()}, 0});
  };
  DrawList list;
  list.Collect(root, expand);
  std::vector<std::string> order;
  // A clip sprite's item holds an index into ClipSprites; the other items here point to their
  // SpriteRenderer.
  for (const DrawItem& item : list.Items())
    order.push_back(item.kind == DrawItem::Kind::ClipSprite
                        ? list.ClipSprites()[item.clipSprite].sprite
                        : item.sprite->spriteName);
  EXPECT_EQ(order, (std::vector<std::string>{"floor", "body", "selection", "arm"}));
}

}  // namespace
}  // namespace sh
