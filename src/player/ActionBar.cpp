// The action bar's scene objects, laid out under the board in portrait: a row
// of counters (hearts, skulls, best chain, depth, pause) and the action buttons.
#include "player/ActionBar.h"

#include "board/GameController.h"
#include "player/UIController.h"
#include "world/GameScene.h"

namespace sh {

namespace {
// The board spans x 0..1280 and y 0..-1280; the bar is centred under it.
constexpr Vec3 kBarCentre{640.0f, 0.0f, 0.0f};
// Row heights are relative to the bar's node, whose y is 0, so the counters sit 110 units under
// the board's lower edge at -1280.
constexpr float kCounterRowY = -1390.0f;
constexpr float kButtonRowY = -1580.0f;
constexpr Vec2 kButtonSize{295.0f, 220.0f};
constexpr Vec2 kIconSize{72.0f, 72.0f};
// Icons and button faces share this order; texts use one more so that they draw over them.
constexpr int kBarOrder = UIController::kButtonOrder;
constexpr int kHearts = 3;  // the highest starting health
constexpr int kSkulls = 3;  // the chain meter's length

struct Button {
  Node* item;
  SpriteRenderer* sprite;
  TextLabel* label;
};

// The sprite and the label get child nodes of their own, so each can be offset without moving the
// button's node; x is relative to `parent`, and y is the row itself.
Button MakeButton(Node* parent, const char* name, float x) {
  Node* item = parent->CreateChild(name);
  item->localPosition = Vec3{x, 0.0f, 0.0f};
  item->AddTag("button");
  auto* collider = item->AddComponent<TapCollider>();
  collider->enabled = true;
  collider->size = kButtonSize;
  // Matches the sprite node's y of -10, so the tappable area and the drawn button cover the same
  // 295 by 220 box.
  collider->offset = Vec2{0.0f, -10.0f};

  Node* spriteNode = item->CreateChild("sprite");
  spriteNode->localPosition = Vec3{0.0f, -10.0f, 0.0f};
  auto* sprite = spriteNode->AddComponent<SpriteRenderer>();
  sprite->drawMode = SpriteRenderer::DrawMode::Sliced;
  sprite->size = kButtonSize;
  sprite->sortingOrder = kBarOrder;

  Node* labelNode = item->CreateChild("label");
  labelNode->localPosition = Vec3{0.0f, 30.0f, 0.0f};
  auto* label = labelNode->AddComponent<TextLabel>();
  label->fontSize = 44.0f;
  // Above the button's coloured stripe, with a margin on each side.
  label->fitBox = Vec2{kButtonSize.x - 36.0f, 100.0f};
  label->minFontSize = 26.0f;
  label->sortingOrder = kBarOrder + 1;
  return Button{item, sprite, label};
}

SpriteRenderer* MakeIcon(Node* parent, std::string name, Vec3 at, const char* sprite) {
  Node* n = parent->CreateChild(name);
  n->localPosition = at;
  auto* s = n->AddComponent<SpriteRenderer>();
  s->spriteName = sprite;
  s->size = kIconSize;
  s->sortingOrder = kBarOrder;
  return s;
}

TextLabel* MakeText(Node* parent, const char* name, Vec3 at, TextLabel::Align align) {
  Node* n = parent->CreateChild(name);
  n->localPosition = at;
  auto* t = n->AddComponent<TextLabel>();
  t->fontSize = 48.0f;
  t->align = align;
  t->sortingOrder = kBarOrder + 1;
  t->color = Color::Bytes(231, 207, 175);
  return t;
}
}  // namespace

void BuildActionBar(GameScene& scene) {
  UIController* ui = scene.ui;
  GameController* gc = scene.gc;
  // Nothing is created unless all three exist, so a scene without a UI or a game layer gets no
  // half-built bar.
  if (!ui || !gc || !gc->gameAnchor) return;
  Node* bar = gc->gameAnchor->CreateChild("actionBar");
  bar->localPosition = kBarCentre;

  Node* counters = bar->CreateChild("counters");
  counters->localPosition = Vec3{0.0f, kCounterRowY, 0.0f};
  // Hearts land at x -560, -480 and -400; the step of 80 leaves 8 units between icons 72 wide.
  // They are appended from left to right, so the list has to be empty beforehand for index 0 to be
  // the leftmost heart.
  for (int i = 0; i < kHearts; ++i)
    ui->heartIcons.push_back(MakeIcon(counters, "heart" + std::to_string(i),
                                      Vec3{-560.0f + 80.0f * i, 0.0f, 0.0f}, "heartEmpty"));
  // Skulls continue the row at -260, -180 and -100, ending before the kill text at -40.
  for (int i = 0; i < kSkulls; ++i)
    ui->skullIcons.push_back(MakeIcon(counters, "skull" + std::to_string(i),
                                      Vec3{-260.0f + 80.0f * i, 0.0f, 0.0f}, "skullEmpty"));
  ui->killText = MakeText(counters, "killText", Vec3{-40.0f, 0.0f, 0.0f}, TextLabel::Align::Left);
  // The depth icon and its text share this parent, so moving it moves both.
  ui->depthUI = counters->CreateChild("depthUI");
  ui->depthUI->localPosition = Vec3{200.0f, 0.0f, 0.0f};
  ui->depthIcon = MakeIcon(ui->depthUI, "depthIcon", Vec3{}, "iconDepth");
  ui->depthText =
      MakeText(ui->depthUI, "depthText", Vec3{56.0f, 0.0f, 0.0f}, TextLabel::Align::Left);

  Node* pause = counters->CreateChild("restartButton");
  pause->localPosition = Vec3{560.0f, 0.0f, 0.0f};
  pause->AddTag("button");
  // CellCursor::BoardCovered looks for this collider on `restartButton` itself and reads a
  // disabled one as a panel lying over the board, so it must stay on this node and start enabled.
  auto* pauseTap = pause->AddComponent<TapCollider>();
  pauseTap->enabled = true;
  pauseTap->size = Vec2{120.0f, 120.0f};
  auto* pauseSprite = pause->AddComponent<SpriteRenderer>();
  pauseSprite->spriteName = "buttonPause";
  pauseSprite->size = Vec2{120.0f, 120.0f};
  pauseSprite->sortingOrder = kBarOrder;
  ui->restartButton = pause;

  // The dash button waits off screen in the shield button's row until the shield is thrown.
  ui->buttonAnchor = bar->CreateChild("buttonAnchor");
  ui->buttonAnchor->localPosition = Vec3{0.0f, kButtonRowY, 0.0f};
  const auto& xs = UIController::kButtonXs;
  Button shield = MakeButton(ui->buttonAnchor, "shieldButton", xs[0]);
  // The dash takes no slot of its own: xs[0] to xs[3] go to shield, hook, throw and leap, so
  // kButtonXs needs at least four entries.
  Button dash = MakeButton(ui->buttonAnchor, "dashButton", -3000.0f);
  Button hook = MakeButton(ui->buttonAnchor, "hookButton", xs[1]);
  Button toss = MakeButton(ui->buttonAnchor, "throwButton", xs[2]);
  Button leap = MakeButton(ui->buttonAnchor, "leapButton", xs[3]);
  ui->shieldButton = shield.item;
  ui->shieldButtonSprite = shield.sprite;
  ui->shieldButtonText = shield.label;
  ui->dashButton = dash.item;
  ui->dashButtonSprite = dash.sprite;
  ui->dashButtonText = dash.label;
  // The note hangs under the label's node and follows it; its y works out at 30 - 46 = -16 in the
  // button's own space.
  Node* note = dash.label->node()->CreateChild("note");
  note->localPosition = Vec3{0.0f, -46.0f, 0.0f};
  ui->dashButtonNote = note->AddComponent<TextLabel>();
  ui->dashButtonNote->fontSize = 30.0f;
  ui->dashButtonNote->fitBox = Vec2{kButtonSize.x - 36.0f, 40.0f};
  ui->dashButtonNote->minFontSize = 20.0f;
  ui->dashButtonNote->sortingOrder = kBarOrder + 1;
  ui->dashButtonNote->color = Color::Bytes(255, 178, 150);
  // Starts hidden; whoever shows the note has to enable it as well as set its text.
  ui->dashButtonNote->enabled = false;
  ui->hookButton = hook.item;
  ui->hookButtonSprite = hook.sprite;
  ui->hookButtonText = hook.label;
  ui->throwButton = toss.item;
  ui->throwButtonSprite = toss.sprite;
  ui->throwButtonText = toss.label;
  ui->leapButton = leap.item;
  ui->leapButtonSprite = leap.sprite;
  ui->leapButtonText = leap.label;

  // Runs last because the bar's node, sprite and label pointers have all been stored by now.
  ui->Setup();
}

}  // namespace sh
