#pragma once
// Every scene change of the game, behind the loading overlay. One exists per engine, on a node of
// its own under the scene root, so it outlives the scenes it swaps.

#include <functional>
#include <map>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

// A built scene: its root under the scene root, and how to take it down again.
struct LoadedScene {
  Node* root = nullptr;
  std::function<void()> destroy;
};
using SceneBuilder = std::function<LoadedScene(Engine&)>;

class LoadManager : public Component {
 public:
  // The engine's loader, made on first use.
  static LoadManager& Instance();
  static bool HasInstance();

  LoadManager();
  ~LoadManager() override;

  SpriteRenderer* loadOverlay = nullptr;
  SpriteRenderer* loadIcon = nullptr;
  SpriteRenderer* loadIconShadow = nullptr;
  // False while a load is under way: a second request is ignored.
  bool canLoad = true;

  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;

  // `layer` is passed by every caller and not used by the overlay.
  void LoadScene(const std::string& scene, int layer);
  void LoadSceneWithoutOverlay(const std::string& scene);
  const std::string& GetCurrentScene() const { return current_; }
  Node* CurrentSceneRoot() const { return loaded_.root; }
  // How many scenes were loaded since start-up.
  int LoadCount() const { return loadCount_; }

  // The overlay without a scene change, for waits such as network requests.
  Routine CoDisplayLoadOverlayWithoutLoad(int layer);
  Routine CoDisplayFullLoadOverlayWithoutLoad(int layer);
  Routine CoDisplayLoadOverlayWithoutLoadFromActiveOverlay(int layer);
  Routine CoHideLoadOverlay(int layer, bool isWaitOverlay);

 private:
  void Build();
  Routine CoLoadScene(std::string scene);
  void OnSceneLoaded(const std::string& name);
  void FadeOverlay(float overlayAlpha, float iconAlpha, float shadowAlpha, float duration,
                   Ease ease);

  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::string current_;
  std::string loading_;
  LoadedScene loaded_;
  int loadCount_ = 0;
};

}  // namespace sh
