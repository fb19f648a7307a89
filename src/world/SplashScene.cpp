#include "world/SplashScene.h"

#include "platform/Log.h"
#include "platform/SpriteRenderer.h"
#include "world/LoadManager.h"
#include "world/PanelSlide.h"
#include "world/PersistentDataManager.h"

namespace sh {

Routine SplashController::CoLoad() {
  PersistentDataManager& record = PersistentDataManager::Instance();
  // Nothing may be written until the record on disk has been read.
  record.isInit = false;
  co_await record.CoInit();
  auto loaded = [&record] { return record.isInit; };
  co_await WaitUntil(loaded);
  Preferences& prefs = Engine::Instance().prefs;
  PersistentDataManager::SetStartupVersionFlags(prefs);
  // The splash screens of the menus' work come here.
  if (!prefs.GetBool("tutorialDone", false)) {
    prefs.SetBool("tutorialDone", true);
    prefs.SetString("gameMode", "tutorial");
    prefs.Save();
    LoadManager::Instance().LoadScene("GameScene", 350);
  } else {
    LoadManager::Instance().LoadScene("MainScene", 350);
  }
}

Node* BuildSplashScene(Engine& engine) {
  Node* root = engine.sceneRoot->CreateChild("SplashScene");
  Node* bg = root->CreateChild("bg");
  bg->localPosition = kPanelCentre + Vec3{0, PanelShownY(), 0};
  auto* sprite = bg->AddComponent<SpriteRenderer>();
  sprite->spriteName = "overlay";
  sprite->size = Vec2{3000, 4400};
  sprite->color = Color::Bytes(16, 10, 8, 255);
  Node* icon = root->CreateChild("logo");
  icon->localPosition = kPanelCentre + Vec3{0, PanelShownY(), 0};
  auto* logo = icon->AddComponent<SpriteRenderer>();
  logo->spriteName = "iconHero";
  logo->size = Vec2{256, 256};
  logo->sortingOrder = 1;
  auto* splash = root->AddComponent<SplashController>();
  splash->StartCoroutine(splash->CoLoad());
  return root;
}

}  // namespace sh
