#include "world/GameFlow.h"

#include <memory>

#include "board/BoardPrefabs.h"
#include "board/GameController.h"
#include "services/HelpController.h"
#include "services/ServicesStartup.h"
#include "services/TrophyController.h"
#include "world/GameScene.h"
#include "world/LevelTransitionController.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/SplashScene.h"

namespace sh {

namespace {
// A scene made of one root node: taken down at the next safe point.
LoadedScene NodeScene(Engine& engine, Node* root) {
  return LoadedScene{root, [&engine, root] {
                       if (auto owned = root->Detach())
                         engine.scheduler.DeferDelete(std::move(owned));
                     }};
}

LoadedScene OpenGameScene(Engine& engine) {
  auto scene = std::make_shared<GameScene>(BuildGameScene(engine));
  if (scene->gc->levelTransitionController) scene->gc->levelTransitionController->Setup();
  // The board reads the stored mode and resumes its saved run, if any.
  scene->gc->StartBoard();
  return LoadedScene{scene->root, [&engine, scene] { DestroyGameScene(engine, *scene); }};
}
}  // namespace

void RegisterGameScenes(LoadManager& loader, bool boardFirst) {
  loader.RegisterScene("SplashScene", [boardFirst](Engine& e) {
    return NodeScene(e, BuildSplashScene(e, boardFirst));
  });
  loader.RegisterScene("MainScene", [](Engine& e) { return NodeScene(e, BuildMainScene(e)); });
  loader.RegisterScene("GameScene", OpenGameScene);
  loader.RegisterScene("TrophyScene", [](Engine& e) { return NodeScene(e, BuildTrophyScene(e)); });
  loader.RegisterScene("HelpScene", [](Engine& e) { return NodeScene(e, BuildHelpScene(e)); });
}

void StartLesson(Preferences& prefs, int overlayLayer) {
  prefs.SetString("gameMode", "tutorial");
  prefs.Save();
  LoadManager::Instance().LoadScene("GameScene", overlayLayer);
}

void StartGameFlow(Engine& engine, bool boardFirst) {
  // The menus take their particles from the same pool as the board.
  if (!engine.pool.HasPrefab("Tile")) RegisterBoardPrefabs(engine.pool);
  LoadManager& loader = LoadManager::Instance();
  RegisterGameScenes(loader, boardFirst);
  StartServices(engine);
  loader.LoadSceneWithoutOverlay("SplashScene");
}

}  // namespace sh
