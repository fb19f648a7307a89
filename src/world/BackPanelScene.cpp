/*
 * Builds a panel scene under the engine's scene root and wires its back button.
 * BuildBackPanelScene creates the node, attaches the controller and lays it out before returning,
 * so the caller gets a finished scene. The button's handler leads to Back, which switches the
 * buttons off and loads MainScene.
 */
#include "world/BackPanelScene.h"

#include "world/LoadManager.h"
#include "world/PanelSlide.h"

namespace sh {

void BackPanelController::Setup(const std::string& titleKey) {
  Node* root = node();
  const Vec3 c = kPanelCentre + Vec3{0, PanelShownY(), 0};
  layers_.Sprite(root, "bg", "panelDark", c, Vec2{1408, 2140}, 0);
  layers_.Sprite(root, "panel", "panel", c, Vec2{1100, 1500}, 1)->drawMode =
      SpriteRenderer::DrawMode::Sliced;
  titleText = layers_.Text(root, "titleText", c + Vec3{0, 620, 0}, 72, 2);
  titleText->text = MenuText(titleKey);
  backButton = layers_.Button(root, "backButton", "buttonRound", c + Vec3{-460, 620, 0},
                              Vec2{120, 120}, 3, [this] { Back(); });
  // Parented to the button instead of the root, hence the zero offset where the other parts add c.
  layers_.Sprite(backButton.node, "backIcon", "iconBack", Vec3{0, 0, 0}, Vec2{64, 64}, 5);
  layers_.EnableButtons(true);
}

void BackPanelController::Back() {
  // A second press while the load is under way would request MainScene again.
  if (leaving_) return;
  leaving_ = true;
  layers_.EnableButtons(false);
  LoadManager::Instance().LoadScene("MainScene", 350);
}

Node* BuildBackPanelScene(Engine& engine, const std::string& sceneName,
                          const std::string& titleKey) {
  Node* root = engine.sceneRoot->CreateChild(sceneName);
  root->AddComponent<BackPanelController>()->Setup(titleKey);
  return root;
}

}  // namespace sh
