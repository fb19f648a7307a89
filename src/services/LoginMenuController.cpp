/*
 * Builds the sign-in pop-up in code and keeps its texts and its main button in step with
 * GameServiceManager. Display creates the node, builds the parts, registers Refresh as a login
 * listener and then slides the menu in through MenuController. Refresh rewrites the labels and
 * swaps the tap handler each time it runs, so it can be called at any point after Build.
 */
#include "services/LoginMenuController.h"

#include "platform/engine/Engine.h"
#include "services/GameServiceManager.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
enum Offset : int { kBg = 0, kText = 2, kButtons = 3 };
}

LoginMenuController* LoginMenuController::Display(Node* anchor) {
  if (!anchor || !CanOpen()) return nullptr;
  Node* panel = anchor->CreateChild("LoginMenu");
  panel->localPosition = Vec3{0, 1500, 0};
  auto* menu = panel->AddComponent<LoginMenuController>();
  // Build comes before the listener is added, because Refresh writes through descText and
  // loginButton, which are null until then.
  menu->Build();
  // A sign-in answers later: the labels follow it.
  GameServiceManager::Instance().AddLoginListener(menu, [menu] { menu->Refresh(); });
  menu->ShowMenu();
  return menu;
}

// The listener holds a bare pointer to this menu; without the removal a late sign-in answer would
// call Refresh on a destroyed object.
LoginMenuController::~LoginMenuController() {
  GameServiceManager::Instance().RemoveLoginListener(this);
}

void LoginMenuController::Build() {
  Node* root = node();
  const Vec3 c = kPanelCentre;
  layers_.Panel(root, "bg", "panel", c, Vec2{1000, 640}, kBg);
  descText = layers_.Text(root, "descText", c + Vec3{0, 130, 0}, 48, kText);
  descText->wrapWidth = 860;
  descText->color = kMenuInk;
  loginButton = layers_.Button(root, "loginButton", "buttonGameUp", c + Vec3{-210, -150, 0},
                               Vec2{380, 130}, kButtons, [this] { Login(); });
  closeButton = layers_.Button(root, "closeButton", "button", c + Vec3{210, -150, 0},
                               Vec2{380, 130}, kButtons, [this] { Close(); });
  closeButton.text->text = MenuText("button.close");
  Refresh();
}

void LoginMenuController::Refresh() {
  GameServiceManager& services = GameServiceManager::Instance();
  if (services.IsSignedIn()) {
    loginButton.text->text = MenuText("loginmenu.logout");
    descText->text = MenuText("loginmenu.desc.logout");
    loginButton.collider->onTap = [this] { Logout(); };
  } else {
    loginButton.text->text = MenuText("loginmenu.login");
    descText->text = MenuText("loginmenu.desc.login");
    loginButton.collider->onTap = [this] { Login(); };
  }
  // Runs after both branches, so it replaces the description whichever was chosen; the button's
  // label stays.
  if (!services.IsAvailable()) descText->text = MenuText("loginmenu.unavailable");
}

void LoginMenuController::Login() {
  if (!GameServiceManager::Instance().ToggleLogin(true))
    descText->text = MenuText("loginmenu.unavailable");
  else
    Refresh();
}

// Signing out goes through the same ToggleLogin(true) call, and a false return again shows the
// unavailable text.
void LoginMenuController::Logout() { Login(); }

void LoginMenuController::Close() { HideMenu(); }

}  // namespace sh
