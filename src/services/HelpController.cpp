/*
 * Builds the help screen in code and scrolls it by moving one node. BuildHelpScene attaches the
 * controller and calls Setup, which stacks the rows under `content` and lays fixed bands over both
 * ends of the list. Drags and wheel turns both end in Scroll, which keeps the offset between 0 and
 * the maxScroll worked out in Setup. Close locks the buttons and starts the fade that leads back
 * to the main scene.
 */
#include "services/HelpController.h"

#include <algorithm>
#include <string>

#include "platform/assets/AnimationClip.h"
#include "player/UIController.h"
#include "services/MenuController.h"
#include "world/LoadManager.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
// Distance from one row to the next; the row backgrounds are drawn 20 units lower than this, which
// leaves a gap between them.
constexpr float kRowHeight = 330.0f;
constexpr float kPreviewRowHeight = 500.0f;
constexpr int kUnitOrder = 10;  // the animations' sorting order
// Header and footer bands drawn over the list's ends, so rows scroll out of sight under them.
constexpr float kTopBand = 280.0f;
// Setup takes both bands off the view height to get the list's window, so changing one also
// changes maxScroll and the drag area.
constexpr float kBottomBand = 240.0f;
constexpr int kBandOrder = 20;

// The portrait view's height in board units, centred on the panels' centre.
constexpr float kViewHeight = 2140.0f;

Color Alpha(Color c, float a) {
  c.a = a;
  return c;
}

// The hero, the dotted way it would go and its faint copy where it would end: the preview as
// the board draws it.
void BuildPreviewPicture(Node& row) {
  Node* hero = row.CreateChild("unit");
  hero->localPosition = Vec3{130, -130, 0};
  auto* clip = hero->AddComponent<AnimationClip>();
  clip->clipName = "player";
  clip->root.sequence = "idle";
  clip->sortingOrder = kUnitOrder;
  const Color path{0.1f, 0.55f, 0.95f, 0.95f};
  // The dots stand 35 units apart, between the hero at 130 and its copy at 325. All positions are
  // relative to the row, so the picture scrolls with it.
  for (float x : {195.0f, 230.0f, 265.0f}) {
    Node* dot = row.CreateChild("previewDot");
    dot->localPosition = Vec3{x, -80, 0};
    dot->localScale = {1.1f, 1.1f};
    auto* s = dot->AddComponent<SpriteRenderer>();
    s->spriteName = "particleDot";
    s->color = path;
    s->sortingOrder = kUnitOrder;
  }
  Node* copy = row.CreateChild("previewCopy");
  copy->localPosition = Vec3{325, -80, 0};
  auto* s = copy->AddComponent<SpriteRenderer>();
  s->spriteName = "player";
  s->color = Color{1.0f, 1.0f, 1.0f, 0.45f};
  s->sortingOrder = kUnitOrder;
}
}  // namespace

// A table, because the clip names do not follow from the unit names ("mimic" shows
// "mimicAnimation"). An unknown name gives null, so a unit added to kUnits needs an entry here
// too.
const char* HelpController::ClipFor(std::string_view name) {
  struct Entry {
    std::string_view name;
    const char* clip;
  };
  static constexpr Entry clips[] = {
      {"wardog", "meleeAnim"},    {"centaur", "rangedAnim"},  {"minotaur", "pushAnim"},
      {"gator", "bombAnim"},      {"satyr", "hookAnim"},      {"medusa", "flyingAnim"},
      {"cyclops", "blockerAnim"}, {"waller", "wallerAnim"},   {"obstructor", "obstructorAnim"},
      {"leaper", "leaperAnim"},   {"mimic", "mimicAnimation"}};
  for (const Entry& e : clips)
    if (e.name == name) return e.clip;
  return nullptr;
}

// Testing for equality works because 1.5 is exact in a float. A ratio of 4:3 gives 2048, 3:2 gives
// 1920 and 16:9 gives 2272.
int HelpController::ScreenHeightClass(float ratio) {
  if (ratio < 1.5f) return 2048;
  if (ratio == 1.5f) return 1920;
  return 2272;
}

void HelpController::Setup() {
  Node* root = node();
  const float centreY = PanelShownY();
  // Background, list, bands and fade overlay take their height from this centre, so they shift
  // together.
  const Vec3 c = kPanelCentre + Vec3{0, centreY, 0};
  const Color dark = Color::Bytes(46, 32, 28, 255);
  layers_.Panel(root, "bg", "panelDark", c, Vec2{1408, 2140}, 0);

  // The visible length: the screen's height class (1920, 2048, else 2272), plus the offset on
  // tall screens; the bands take the top and bottom of it.
  const float ratio = UIController::screenRatio ? UIController::screenRatio() : 16.0f / 9.0f;
  int heightClass = ScreenHeightClass(ratio);
  float visible = heightClass == 1920 ? 1920.0f : heightClass == 2048 ? 2048.0f : 2272.0f;
  if (ratio >= 1.9f) visible += ScreenOffset();
  const float viewTop = c.y + kViewHeight / 2.0f;
  const float listTop = viewTop - kTopBand;
  // The part of the list seen between the bands. Class 1920 leaves 1920 - 280 - 240 = 1400 units;
  // class 2272 is capped at the view's 2140 and leaves 1620.
  const float window = std::min(visible, kViewHeight) - kTopBand - kBottomBand;

  content = root->CreateChild("content");
  // First what the board shows before an action is taken, then every enemy kind.
  float rowsTop = listTop;
  {
    Node* row = content->CreateChild("row_preview");
    // Rows are placed by their centre, hence half a row below the top edge.
    row->localPosition = Vec3{0, rowsTop - kPreviewRowHeight / 2.0f, 0};
    layers_.Panel(row, "rowBg", "panel", Vec3{640, 0, 0}, Vec2{1120, kPreviewRowHeight - 20}, 1);
    BuildPreviewPicture(*row);
    TextLabel* title = layers_.Text(row, "name", Vec3{760, 180, 0}, 56, 3);
    title->text = MenuText("help.preview");
    title->color = kMenuInk;
    TextLabel* desc = layers_.Text(row, "desc", Vec3{760, -40, 0}, 34, 3);
    desc->wrapWidth = 700;
    desc->text = MenuText("help.preview.desc");
    desc->color = kMenuInk;
    rowsTop -= kPreviewRowHeight;
  }
  for (size_t i = 0; i < kUnits.size(); ++i) {
    const std::string name(kUnits[i]);
    Node* row = content->CreateChild("row_" + name);
    // The half again gives the row's centre: the first enemy row lies 165 units below rowsTop, the
    // second 495.
    row->localPosition = Vec3{0, rowsTop - kRowHeight * (static_cast<float>(i) + 0.5f), 0};
    layers_.Panel(row, "rowBg", "panel", Vec3{640, 0, 0}, Vec2{1120, kRowHeight - 20}, 1);
    Node* unit = row->CreateChild("unit");
    unit->localPosition = Vec3{240, -90, 0};
    auto* clip = unit->AddComponent<AnimationClip>();
    clip->clipName = ClipFor(name);
    clip->root.sequence = "idle";
    clip->sortingOrder = kUnitOrder;
    TextLabel* title = layers_.Text(row, "name", Vec3{760, 90, 0}, 56, 3);
    title->text = MenuText("help." + name);
    title->color = kMenuInk;
    TextLabel* desc = layers_.Text(row, "desc", Vec3{760, -30, 0}, 34, 3);
    desc->wrapWidth = 700;
    desc->text = MenuText("help." + name + ".desc");
    desc->color = kMenuInk;
  }
  // What does not fit in the window: 500 + 11 x 330 = 4130 units of rows, less a window of 1620,
  // leaves 2510 to scroll. The floor of 0 keeps Scroll's range valid if all rows fit.
  maxScroll =
      std::max(0.0f, kPreviewRowHeight + kRowHeight * static_cast<float>(kUnits.size()) - window);

  // The area that takes drags and the wheel lies under the bands.
  Node* area = root->CreateChild("scrollArea");
  // Centred on the window and as high as it, so a touch on a band does not start a drag. It hangs
  // on the root, not on `content`, and so stays put while the rows move.
  area->localPosition = Vec3{640, listTop - window / 2.0f, 0};
  auto* collider = area->AddComponent<TapCollider>();
  collider->enabled = true;
  collider->size = Vec2{1280, window};
  collider->onDrag = [this](TapCollider::DragPhase phase, Vec2 world) {
    if (phase == TapCollider::DragPhase::began) {
      dragStartY_ = world.y;
      dragStartScroll_ = scroll;
      return;
    }
    // The target is the scroll at the start of the drag plus the whole distance moved; taking off
    // the current scroll turns it into a step. Started at 100 and dragged up by 50, the target is
    // 150, so from 120 the step is 30. Measuring from the start keeps errors from adding up.
    Scroll(dragStartScroll_ + (world.y - dragStartY_) - scroll);
  };
  // One notch moves half an enemy row, 165 units; the sign is turned because a positive scroll
  // shows what lies further down.
  collider->onWheel = [this](float notches) { Scroll(-notches * kRowHeight / 2.0f); };

  // Reaches from the list's top edge to the top of the view. Order 20 puts it over the row texts
  // at 3 and the animations at 10.
  SpriteRenderer* top =
      layers_.Sprite(root, "topBand", "overlay", Vec3{640, listTop + kTopBand / 2.0f, 0},
                     Vec2{1408, kTopBand}, kBandOrder);
  top->color = dark;
  top->drawMode = SpriteRenderer::DrawMode::Stretched;
  SpriteRenderer* bottom = layers_.Sprite(root, "bottomBand", "overlay",
                                          Vec3{640, listTop - window - kBottomBand / 2.0f, 0},
                                          Vec2{1408, kBottomBand}, kBandOrder);
  bottom->color = dark;
  bottom->drawMode = SpriteRenderer::DrawMode::Stretched;
  TextLabel* titleText =
      layers_.Text(root, "titleText", Vec3{640, listTop + kTopBand / 2.0f, 0}, 80, kBandOrder + 1);
  titleText->text = MenuText("button.help");
  // One order above the band it sits on, or the band would cover it.
  closeButton = layers_.Button(root, "closeButton", "buttonGameUp",
                               Vec3{640, listTop - window - kBottomBand / 2.0f, 0}, Vec2{520, 140},
                               kBandOrder + 1, [this] { Close(); });
  closeButton.text->text = MenuText("button.close");
  overlay_ = layers_.Sprite(root, "overlay", "overlay", c, Vec2{3000, 4400}, 99);
  // Starts fully transparent and lies at order 99 over everything else here; CoClose fades it in.
  overlay_->color = Color::Bytes(16, 10, 8, 0);
  overlay_->drawMode = SpriteRenderer::DrawMode::Stretched;
  layers_.EnableButtons(true);
}

// Clamping makes too large a step stop at the end of the list. Before Setup both maxScroll and
// `content` are unset, so a call then changes nothing.
void HelpController::Scroll(float amount) {
  scroll = std::clamp(scroll + amount, 0.0f, maxScroll);
  if (content) content->localPosition.y = scroll;
}

void HelpController::Close() {
  // A second tap during the fade would otherwise start another fade and another scene load.
  if (leaving_) return;
  leaving_ = true;
  layers_.EnableButtons(false);
  StartCoroutine(CoClose());
}

Routine HelpController::CoClose() {
  Engine::Instance().tweens.Fade(overlay_, Alpha(overlay_->color, 1.0f), 0.3f, Ease::OutSine);
  // The wait of 1.0 outlasts the fade of 0.3, so the screen is dark before the scene changes.
  co_await Wait(1.0);
  LoadManager::Instance().LoadScene("MainScene", 350);
}

Node* BuildHelpScene(Engine& engine) {
  Node* root = engine.sceneRoot->CreateChild("HelpScene");
  // The component has to be attached before Setup, which builds everything under its own node.
  root->AddComponent<HelpController>()->Setup();
  return root;
}

}  // namespace sh
