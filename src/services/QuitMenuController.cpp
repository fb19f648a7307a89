/*
 * Puts up a question with two buttons and, on Quit, ends the program through QuitApplication.
 * Display builds the panel off its shown position and hands it to MenuController's ShowMenu for
 * the slide; Close goes back through HideMenu, which also destroys the menu.
 */
#include "services/QuitMenuController.h"

#include "platform/engine/Engine.h"
#include "world/PanelSlide.h"
#include "world/PersistentDataManager.h"

namespace sh {

namespace {
enum Offset : int { kBg = 0, kText = 2, kButtons = 3 };
}

QuitMenuController* QuitMenuController::Display(Node* anchor) {
  if (!anchor || !CanOpen()) return nullptr;
  Node* panel = anchor->CreateChild("QuitMenu");
  panel->localPosition = Vec3{0, 1500, 0};
  auto* menu = panel->AddComponent<QuitMenuController>();
  menu->Build();
  menu->ShowMenu();
  return menu;
}

void QuitMenuController::Build() {
  Node* root = node();
  const Vec3 c = kPanelCentre;
  layers_.Panel(root, "bg", "panel", c, Vec2{1000, 640}, kBg);
  descText = layers_.Text(root, "descText", c + Vec3{0, 130, 0}, 52, kText);
  descText->wrapWidth = 860;
  descText->text = MenuText("quit.desc");
  descText->color = kMenuInk;
  quitButton = layers_.Button(root, "quitButton", "buttonGameUp", c + Vec3{-210, -150, 0},
                              Vec2{380, 130}, kButtons, [this] { Quit(); });
  quitButton.text->text = MenuText("button.quit");
  closeButton = layers_.Button(root, "closeButton", "button", c + Vec3{210, -150, 0},
                               Vec2{380, 130}, kButtons, [this] { Close(); });
  closeButton.text->text = MenuText("button.close");
}

void QuitMenuController::Quit() {
  // A tap that arrives while the menu is already sliding out must not close the game.
  if (IsLeaving()) return;
  // Keeps further taps from running the whole shutdown a second time.
  layers_.EnableButtons(false);
  QuitApplication();
}

void QuitMenuController::Close() { HideMenu(); }

void QuitApplication() {
  Engine& engine = Engine::Instance();
  PersistentDataManager& record = PersistentDataManager::Instance();
  // Called before Save, so that whatever it changes in the record is still written; the platform
  // is told to quit only after both saves.
  record.OnApplicationQuit();
  record.Save();
  engine.prefs.Save();
  engine.platform.Quit();
}

}  // namespace sh
