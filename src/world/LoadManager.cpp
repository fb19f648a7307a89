/*
 * Swaps scenes by name: a builder registered under that name is looked up, the standing scene is
 * torn down and the new one is built while an overlay covers the screen. LoadScene closes the
 * canLoad gate and starts CoLoadScene, which fades the overlay in, calls LoadSceneWithoutOverlay
 * and opens the gate again. The display and hide coroutines work the same three sprites without
 * changing the scene, and CoHideLoadOverlay reads canLoad to tell whether a newer load has taken
 * them over.
 */
#include "world/LoadManager.h"

#include "platform/engine/Log.h"
#include "world/PanelSlide.h"
#include "world/PersistentDataManager.h"

namespace sh {

namespace {
thread_local LoadManager* g_instance = nullptr;
// Above every scene.
constexpr int kOverlayOrder = 20000;

Color Alpha(Color c, float a) {
  c.a = a;
  return c;
}
}  // namespace

LoadManager& LoadManager::Instance() {
  // The constructor sets g_instance, so the pointer is filled by the time AddComponent returns and
  // the last line can read it.
  if (!g_instance) {
    Node* n = Engine::Instance().sceneRoot->CreateChild("LoadManager");
    n->AddComponent<LoadManager>()->Build();
  }
  return *g_instance;
}

bool LoadManager::HasInstance() { return g_instance != nullptr; }

LoadManager::LoadManager() {
  // One per engine: a second one stays inert.
  if (!g_instance) g_instance = this;
}

LoadManager::~LoadManager() {
  // An inert second loader must not clear the live one's pointer. Once the live one is gone, the
  // next Instance() call makes a loader with no builders, so scenes must be registered again.
  if (g_instance == this) g_instance = nullptr;
}

void LoadManager::Build() {
  Node* overlay = node()->CreateChild("loadOverlay");
  overlay->localPosition = kPanelCentre + Vec3{0, PanelShownY(), 0};
  loadOverlay = overlay->AddComponent<SpriteRenderer>();
  loadOverlay->spriteName = "overlay";
  loadOverlay->size = Vec2{3000, 4400};
  loadOverlay->drawMode = SpriteRenderer::DrawMode::Stretched;
  loadOverlay->color = Color::Bytes(16, 10, 8, 0);
  loadOverlay->sortingOrder = kOverlayOrder;
  Node* shadow = overlay->CreateChild("loadIconShadow");
  shadow->localPosition = Vec3{6, -6, 0};
  loadIconShadow = shadow->AddComponent<SpriteRenderer>();
  loadIconShadow->spriteName = "loadIcon";
  loadIconShadow->color = Color{0, 0, 0, 0};
  loadIconShadow->sortingOrder = kOverlayOrder + 1;
  Node* icon = overlay->CreateChild("loadIcon");
  loadIcon = icon->AddComponent<SpriteRenderer>();
  loadIcon->spriteName = "loadIcon";
  loadIcon->color = Alpha(Color::White(), 0.0f);
  loadIcon->sortingOrder = kOverlayOrder + 2;
  overlay->SetActive(false);
}

void LoadManager::RegisterScene(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

bool LoadManager::HasScene(const std::string& name) const {
  return builders_.find(name) != builders_.end();
}

void LoadManager::LoadScene(const std::string& scene, int /*layer*/) {
  if (!canLoad) {
    Log::Info("Load of {0} ignored: {1} is still loading", scene, loading_);
    return;
  }
  // The gate closes before the coroutine starts, so a request during the fade is dropped, not
  // queued.
  canLoad = false;
  loading_ = scene;
  StartCoroutine(CoLoadScene(scene));
}

void LoadManager::FadeOverlay(float overlayAlpha, float iconAlpha, float shadowAlpha,
                              float duration, Ease ease) {
  Tweener& tweens = Engine::Instance().tweens;
  tweens.Fade(loadOverlay, Alpha(loadOverlay->color, overlayAlpha), duration, ease);
  tweens.Fade(loadIcon, Alpha(loadIcon->color, iconAlpha), duration, ease);
  tweens.Fade(loadIconShadow, Alpha(loadIconShadow->color, shadowAlpha), duration, ease);
}

// The name is taken by value because the coroutine outlives its caller: MainController passes its
// own sceneToLoad, a member of the scene being replaced.
Routine LoadManager::CoLoadScene(std::string scene) {
  Engine::Instance().tweens.KillNode(loadOverlay->node());
  loadOverlay->node()->SetActive(true);
  loadOverlay->color.a = 0.0f;
  loadIcon->color.a = 0.0f;
  loadIconShadow->color.a = 0.0f;
  FadeOverlay(1.0f, 1.0f, 0.3f, 0.3f, Ease::InOutSine);
  co_await Wait(0.3);
  co_await NextFrame();
  LoadSceneWithoutOverlay(scene);
  canLoad = true;
}

void LoadManager::LoadSceneWithoutOverlay(const std::string& scene) {
  auto it = builders_.find(scene);
  if (it == builders_.end()) {
    Log::Error("No scene named \"{0}\"; staying in \"{1}\"", scene, current_);
    StartCoroutine(CoHideLoadOverlay(350, false));
    return;
  }
  Engine& engine = Engine::Instance();
  // The scene going may have the record's last write still on its way to the disk.
  PersistentDataManager::Instance().FlushWrites();
  // The old scene is taken down before the new one is built. Clearing loaded_ keeps
  // CurrentSceneRoot() from returning the old root while the builder runs, and current_ already
  // names the new scene by then.
  if (loaded_.destroy) loaded_.destroy();
  loaded_ = LoadedScene{};
  current_ = scene;
  loaded_ = it->second(engine);
  ++loadCount_;
  OnSceneLoaded(scene);
}

void LoadManager::OnSceneLoaded(const std::string& name) {
  Log::Info("SceneLoaded: {0}", name);
  // The splash scene gets no fade out from here, so the overlay is left as it was.
  if (name != "SplashScene") StartCoroutine(CoHideLoadOverlay(350, false));
}

Routine LoadManager::CoDisplayLoadOverlayWithoutLoad(int /*layer*/) {
  loadOverlay->node()->SetActive(true);
  FadeOverlay(0.5f, 0.5f, 0.3f, 0.3f, Ease::InOutSine);
  Log::Info("display");
  co_await Wait(0.3);
}

Routine LoadManager::CoDisplayFullLoadOverlayWithoutLoad(int /*layer*/) {
  loadOverlay->node()->SetActive(true);
  FadeOverlay(1.0f, 1.0f, 0.3f, 0.3f, Ease::InOutSine);
  Log::Info("display");
  co_await Wait(0.3);
}

Routine LoadManager::CoDisplayLoadOverlayWithoutLoadFromActiveOverlay(int /*layer*/) {
  loadOverlay->node()->SetActive(true);
  Engine::Instance().tweens.Fade(loadOverlay, Alpha(loadOverlay->color, 0.5f), 0.3f,
                                 Ease::InOutSine);
  co_await Wait(0.3);
}

Routine LoadManager::CoHideLoadOverlay(int /*layer*/, bool isWaitOverlay) {
  Engine& engine = Engine::Instance();
  // After a load the fade starts from full cover, whatever alpha was reached; with isWaitOverlay
  // it starts from the present alpha, such as the 0.5 of a waiting overlay.
  if (!isWaitOverlay) loadOverlay->color.a = 1.0f;
  engine.tweens.KillNode(loadOverlay->node());
  loadIconShadow->color.a = 0.3f;
  FadeOverlay(0.0f, 0.0f, 0.0f, 0.3f, Ease::InSine);
  co_await Wait(0.3);
  // A load started meanwhile owns the overlay now.
  if (canLoad) loadOverlay->node()->SetActive(false);
}

}  // namespace sh
