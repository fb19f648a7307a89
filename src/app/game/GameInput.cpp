#include "app/game/GameInput.h"

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "player/CellCursor.h"
#include "player/TutorialController.h"
#include "player/UIController.h"
#include "services/HelpController.h"
#include "sim/ReplayViewer.h"
#include "world/LoadManager.h"
#include "world/MenuFocus.h"

namespace sh {

namespace {
// One step in the pressed direction: (dx, dy) with rows growing downwards; Enter is (0, 0).
bool Step(NavKey key, int& dx, int& dy) {
  dx = 0;
  dy = 0;
  switch (key) {
    case NavKey::up:
      dy = -1;
      return true;
    case NavKey::down:
      dy = 1;
      return true;
    case NavKey::left:
      dx = -1;
      return true;
    case NavKey::right:
      dx = 1;
      return true;
    default:
      return false;
  }
}
}  // namespace

void PressNavigationKey(GameScene& scene, NavKey key) {
  // A replay on screen: the keys work its controls, not the board that plays it.
  if (ReplayViewer* viewer = ReplayViewer::Shown()) {
    using Nav = ReplayViewer::Nav;
    switch (key) {
      case NavKey::left:
        viewer->Navigate(Nav::left);
        return;
      case NavKey::right:
        viewer->Navigate(Nav::right);
        return;
      case NavKey::up:
        viewer->Navigate(Nav::up);
        return;
      case NavKey::down:
        viewer->Navigate(Nav::down);
        return;
      case NavKey::enter:
        viewer->Navigate(Nav::enter);
        return;
      default:
        return;
    }
  }
  if (LoadManager::HasInstance() && LoadManager::Instance().GetCurrentScene() == "HelpScene") {
    Node* root = LoadManager::Instance().CurrentSceneRoot();
    auto* help = root ? root->GetComponent<HelpController>() : nullptr;
    const float row = 330.0f;
    const float by = key == NavKey::up         ? -row / 2
                     : key == NavKey::down     ? row / 2
                     : key == NavKey::pageUp   ? -row * 3
                     : key == NavKey::pageDown ? row * 3
                                               : 0.0f;
    if (help && by != 0.0f) {
      help->Scroll(by);
      return;
    }
  }
  int dx = 0;
  int dy = 0;
  const bool step = Step(key, dx, dy);
  if (!step && key != NavKey::enter) return;
  // On a board in play the keys move the cell cursor; anywhere else (the menus, a panel over
  // the board) they move the focus between the buttons.
  CellCursor* cursor = scene.gc ? CellCursor::For(*scene.gc) : nullptr;
  if (cursor && !cursor->Covered()) {
    if (step)
      cursor->Move(dx, dy);
    else
      cursor->Enter();
    return;
  }
  MenuFocus* focus = MenuFocus::For(*Engine::Instance().sceneRoot);
  if (step)
    focus->Move(dx, dy);
  else if (!focus->Press())
    focus->Move(0, 0);  // the first Enter shows where the focus is
}

}  // namespace sh
