/*
 * Builds the achievements screen as a node tree under the open scene and takes it down again. Open
 * closes a panel already up, puts a new controller on a fresh node, lets Build fill it from the
 * earned names and only then records it as the thread's current panel. Close, which the close
 * button also calls, clears that record and hands the tree to the scheduler. The earned names are
 * read once, while building, so a panel on show does not follow later changes.
 */
#include "services/AchievementsPanelController.h"

#include "platform/engine/Engine.h"
#include "world/LoadManager.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
// The order here is the order of the rows from top to bottom. Each name is looked up in the earned
// set and also forms sprite and text keys, such as "achievement.lure.desc". Build indexes this
// list by row, so it needs an entry for every element of rows.
constexpr const char* kNames[] = {"completeNormal", "completeExpert", "completeDaily", "flyingLeap",
                                  "doubleBomb",     "killChain",      "lure"};
enum Offset : int { kCatcher = 0, kBg = 1, kRowBg = 2, kRow = 3, kButtons = 4 };
constexpr float kRowSpacing = 215.0f;
thread_local AchievementsPanelController* gCurrent = nullptr;

Node* Parent(Engine& engine) {
  if (LoadManager::HasInstance())
    if (Node* scene = LoadManager::Instance().CurrentSceneRoot()) return scene;
  return engine.sceneRoot.get();
}
}  // namespace

AchievementsPanelController* AchievementsPanelController::Current() { return gCurrent; }

AchievementsPanelController::~AchievementsPanelController() {
  // A replaced panel is deleted later, when a newer one may already be current; the test keeps it
  // from clearing the newer pointer.
  if (gCurrent == this) gCurrent = nullptr;
}

AchievementsPanelController* AchievementsPanelController::Open(
    Engine& engine, const std::set<std::string>& earned) {
  if (gCurrent) gCurrent->Close();
  Node* panel = Parent(engine)->CreateChild("AchievementsPanel");
  auto* controller = panel->AddComponent<AchievementsPanelController>();
  controller->Build(earned);
  gCurrent = controller;
  return controller;
}

void AchievementsPanelController::Build(const std::set<std::string>& earned) {
  Node* root = node();
  const Vec3 c = kPanelCentre + Vec3{0, PanelShownY(), 0};
  SpriteRenderer* dim = layers_.Panel(root, "catcher", "overlay", c, Vec2{3000, 4400}, kCatcher);
  dim->color = Color{0, 0, 0, 0.7f};
  auto* catcher = dim->node()->AddComponent<TapCollider>();
  catcher->size = Vec2{3000, 4400};
  catcher->enabled = true;
  catcher->onTap = [] {};  // the screen below stays inert
  layers_.Panel(root, "bg", "panel", c + Vec3{0, -20, 0}, Vec2{1240, 1960}, kBg);
  TextLabel* title = layers_.Text(root, "titleText", c + Vec3{0, 840, 0}, 70, kRow);
  title->text = MenuText("button.achievements");
  title->color = Color::Bytes(0x47, 0x39, 0x33, 255);
  const float top = c.y + 620;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string name = kNames[i];
    Row& row = rows[i];
    row.earned = earned.count(name) > 0;
    Node* line = root->CreateChild("achievement_" + name);
    // Rows step down from 620 above the centre: the seventh lies at 620 - 6 * 215 = -670, clear of
    // the close button at -870. Rows 195 high leave a gap of 20.
    line->localPosition = Vec3{c.x, top - kRowSpacing * static_cast<float>(i), 0};
    SpriteRenderer* bg =
        layers_.Panel(line, "bg", "panelDark", Vec3{0, 0, 0}, Vec2{1140, 195}, kRowBg);
    // A locked row is the same dark art, dimmed a little: its text still reads on it.
    if (!row.earned) bg->color = Color{0.8f, 0.8f, 0.8f, 1.0f};
    row.icon =
        layers_.Sprite(line, "icon", row.earned ? "achievement_" + name : "achievementLocked",
                       Vec3{-470, 0, 0}, Vec2{150, 150}, kRow);
    row.name = layers_.Text(line, "nameText", Vec3{-370, 40, 0}, 50, kRow);
    row.name->align = TextLabel::Align::Left;
    row.name->text = MenuText("achievement." + name);
    row.desc = layers_.Text(line, "descText", Vec3{-370, -35, 0}, 34, kRow);
    row.desc->align = TextLabel::Align::Left;
    row.desc->wrapWidth = 700;
    row.desc->text = MenuText("achievement." + name + ".desc");
    row.state = layers_.Text(line, "stateText", Vec3{450, 40, 0}, 36, kRow);
    row.state->text = MenuText(row.earned ? "achievements.earned" : "achievements.locked");
    if (!row.earned) {
      row.icon->color = Color{1.0f, 1.0f, 1.0f, 0.55f};
      row.name->color = Color::Bytes(225, 215, 205, 255);
      row.state->color = Color::Bytes(225, 215, 205, 255);
    } else
      row.state->color = Color::Bytes(255, 208, 65, 255);
  }
  closeButton = layers_.Button(root, "closeButton", "buttonGameUp", c + Vec3{0, -870, 0},
                               Vec2{420, 130}, kButtons, [this] { Close(); });
  closeButton.text->text = MenuText("button.close");
  layers_.Stack(kBaseOrder);
  layers_.EnableButtons(true);
}

void AchievementsPanelController::Close() {
  if (gCurrent == this) gCurrent = nullptr;
  layers_.EnableButtons(false);
  // Close can run inside the close button's own callback, which belongs to this tree, so the tree
  // leaves the scene now and is deleted later.
  if (auto owned = node()->Detach()) Engine::Instance().scheduler.DeferDelete(std::move(owned));
}

}  // namespace sh
