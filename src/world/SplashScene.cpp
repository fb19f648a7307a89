#include "world/SplashScene.h"

#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/text/Localization.h"
#include "world/GameFlow.h"
#include "world/LoadManager.h"
#include "world/PanelSlide.h"
#include "world/PersistentDataManager.h"

namespace sh {

namespace {
// The languages a device may start in; any other is English.
bool IsStartLanguage(const std::string& name) {
  for (const char* supported :
       {"German", "Spanish", "Russian", "Japanese", "ChineseSimplified", "Portuguese"})
    if (name == supported) return true;
  return false;
}

// The portrait view is letterboxed on tall screens: the splash layout lifts nothing.
constexpr float kSplashLayoutOffset = 0.0f;
}  // namespace

void SplashController::ApplyStartPreferences(Engine& engine) {
  Preferences& prefs = engine.prefs;
  // The language: the device's on the first start, English for anything not offered.
  const std::string stored = prefs.GetString("language");
  if (stored.empty()) {
    std::string device = Localization::DeviceLanguage(engine.platform.PreferredLocales());
    prefs.SetString("language", IsStartLanguage(device) ? device : "English");
    prefs.Save();
  } else if (!IsStartLanguage(stored) && stored != "English") {
    Log::Warning("Language {0} is not supported; English is used", stored);
    prefs.SetString("language", "English");
  }
  // The version marker and the older upgrade flags.
  prefs.SetString("currentVersion", PersistentDataManager::currentVersion);
  if (!prefs.GetBool("1.0Done", false)) {
    prefs.SetBool("1.0Done", true);
    prefs.SetBool("sound", true);
    prefs.SetBool("music", true);
    prefs.Save();
  }
  PersistentDataManager::SetStartupVersionFlags(prefs);
  if (!prefs.GetBool("AudioSetupDone", false)) {
    prefs.SetBool("AudioSetupDone", true);
    prefs.SetFloat("sound", 0.5f);
    prefs.SetFloat("music", 0.5f);
    prefs.Save();
  }
  // A switch turned off in the pause menu stays off across starts.
  AudioController& audio = engine.audio();
  audio.SetCategoryVolume("Sound",
                          prefs.GetBool("sound", true) ? prefs.GetFloat("sound", 0.5f) : 0);
  audio.SetCategoryVolume("Music",
                          prefs.GetBool("music", true) ? prefs.GetFloat("music", 0.5f) : 0);
  prefs.SetBool("showIntro", true);
  SetScreenOffset(kSplashLayoutOffset);

  Localization& texts = Localization::Instance();
  texts.SetLanguage(prefs.GetString("language", "English"));
  engine.platform.LanguageChanged(texts.CurrentLanguage());
}

Routine SplashController::CoLoad() {
  PersistentDataManager& record = PersistentDataManager::Instance();
  // Nothing may be written until the record on disk has been read.
  record.isInit = false;
  co_await record.CoInit();
  auto loaded = [&record] { return record.isInit; };
  co_await WaitUntil(loaded);
  Engine& engine = Engine::Instance();
  ApplyStartPreferences(engine);
  Preferences& prefs = engine.prefs;
  if (boardFirst) {
    LoadManager::Instance().LoadScene("GameScene", 350);
  } else if (!prefs.GetBool("tutorialDone", false)) {
    // A first start plays the lesson.
    prefs.SetBool("tutorialDone", true);
    StartLesson(prefs);
  } else {
    LoadManager::Instance().LoadScene("MainScene", 350);
  }
}

Node* BuildSplashScene(Engine& engine, bool boardFirst) {
  Node* root = engine.sceneRoot->CreateChild("SplashScene");
  Node* bg = root->CreateChild("bg");
  bg->localPosition = kPanelCentre + Vec3{0, PanelShownY(), 0};
  auto* sprite = bg->AddComponent<SpriteRenderer>();
  sprite->spriteName = "overlay";
  sprite->size = Vec2{3000, 4400};
  sprite->drawMode = SpriteRenderer::DrawMode::Stretched;
  sprite->color = Color::Bytes(16, 10, 8, 255);
  Node* icon = root->CreateChild("logo");
  icon->localPosition = kPanelCentre + Vec3{0, PanelShownY(), 0};
  auto* logo = icon->AddComponent<SpriteRenderer>();
  logo->spriteName = "iconHero";
  logo->size = Vec2{256, 256};
  logo->sortingOrder = 1;
  auto* splash = root->AddComponent<SplashController>();
  splash->boardFirst = boardFirst;
  splash->StartCoroutine(splash->CoLoad());
  return root;
}

}  // namespace sh
