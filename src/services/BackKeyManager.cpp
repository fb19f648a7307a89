#include "services/BackKeyManager.h"

#include <vector>

#include "board/GameController.h"
#include "player/UIController.h"
#include "services/AchievementsPanelController.h"
#include "services/HelpController.h"
#include "services/MenuController.h"
#include "services/PauseMenuController.h"
#include "services/QuitMenuController.h"
#include "services/TrophyController.h"
#include "world/BackClosable.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/OdyseeMenuController.h"
#include "world/ResultMenuController.h"

namespace sh {

namespace {
// The first shown (spawned and active) panel of a kind on the board.
template <class T>
T* ShownPanel(GameController& gc) {
  if (!gc.gameAnchor) return nullptr;
  std::vector<T*> panels;
  // Finding the component under the board does not prove that the panel shows: it must also be
  // spawned from the pool and active along with its parents.
  gc.gameAnchor->GetComponentsInChildren(panels);
  for (T* panel : panels)
    if (Engine::Instance().pool.IsSpawned(panel->node()) && panel->node()->ActiveInHierarchy())
      return panel;
  return nullptr;
}
}  // namespace

BackKeyManager& BackKeyManager::Instance() {
  static thread_local BackKeyManager instance;
  return instance;
}

void BackKeyManager::OnBackReleased() {
  if (!LoadManager::HasInstance()) return;
  LoadManager& loader = LoadManager::Instance();
  if (!loader.canLoad) return;  // a scene change is under way
  const std::string& scene = loader.GetCurrentScene();
  Node* root = loader.CurrentSceneRoot();
  if (scene == "MainScene") {
    OnMainScene();
  } else if (scene == "GameScene") {
    if (GameController::Instance) OnGameScene(*GameController::Instance);
  } else if (scene == "HelpScene" && root) {
    if (auto* help = root->GetComponent<HelpController>()) help->Close();
  } else if (scene == "TrophyScene" && root) {
    // The achievements panel over the board list closes first.
    if (auto* panel = AchievementsPanelController::Current())
      panel->Close();
    else if (auto* trophy = root->GetComponent<TrophyController>())
      trophy->Close();
  } else if (root) {
    // Any other scene (the replay viewer's) says what the key closes.
    if (BackClosable* panel = BackClosable::Topmost(*root); panel && panel->onBack) panel->onBack();
  }
}

void BackKeyManager::OnMainScene() {
  for (const auto& close : mainSceneClosers)
    if (close && close()) return;
  // The newest of what is shown: a pop-up menu or a panel such as the continue question. A
  // menu still sliding is left to finish.
  Node* root = LoadManager::Instance().CurrentSceneRoot();
  BackClosable* panel = root ? BackClosable::Topmost(*root) : nullptr;
  MenuController* top = MenuController::Open().empty() ? nullptr : MenuController::Open().back();
  if (panel && (!top || panel->ShownAt() > top->ShownAt())) {
    if (panel->onBack) panel->onBack();
    return;
  }
  if (top) {
    if (!top->IsSliding()) top->HideMenu();
    return;
  }
  // Nothing open: ask before closing the game.
  auto* menu = root ? root->GetComponent<MainController>() : nullptr;
  if (menu && menu->mainAnchor) QuitMenuController::Display(menu->mainAnchor);
}

void BackKeyManager::OnGameScene(GameController& gc) {
  // Checked before the other panels and before Pause below, so a press that paused the game is
  // undone by the next one.
  if (PauseMenuController* pause = PauseMenuController::Shown(gc)) {
    pause->Hide();
    return;
  }
  if (auto* result = ShownPanel<ResultMenuController>(gc)) {
    result->Quit();
    return;
  }
  if (auto* odysee = ShownPanel<OdyseeMenuController>(gc)) {
    odysee->Quit();
    return;
  }
  if (gc.uiController) gc.uiController->Pause();
}

}  // namespace sh
