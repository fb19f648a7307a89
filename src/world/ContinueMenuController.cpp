/*
 * Asks a yes/no question over the main menu and leaves in one of three ways. Display builds the
 * widgets on its first call, fills in the texts and starts the slide in. Load, Close and Cancel
 * share the exit CoLeave, whose argument decides between loading the game scene and giving the
 * menu back. The first of them to run sets leaving_, which shuts out the others until Display
 * clears it.
 */
#include "world/ContinueMenuController.h"

#include "platform/engine/Engine.h"
#include "world/BackClosable.h"
#include "world/LoadManager.h"
#include "world/PanelSlide.h"
#include "world/PersistentDataManager.h"

namespace sh {

namespace {
// Above the main menu's own parts.
constexpr int kBase = 100;
enum Offset : int { kBg = 0, kText = 2, kButtons = 3 };
}  // namespace

void ContinueMenuController::Build() {
  if (built_) return;
  built_ = true;
  Node* root = node();
  const Vec3 c = kPanelCentre;
  bg = layers_.Sprite(root, "bg", "panel", c, Vec2{1000, 620}, kBg);
  bg->drawMode = SpriteRenderer::DrawMode::Sliced;
  descText = layers_.Text(root, "descText", c + Vec3{0, 120, 0}, 48, kText);
  descText->wrapWidth = 860;
  descText->color = kMenuInk;
  Node* buttons = root->CreateChild("buttons");
  buttons->localPosition = c + Vec3{0, -160, 0};
  // Continuing is what players want: Yes wears the bright default look.
  yesButton = layers_.Button(buttons, "yesButton", "button", Vec3{-220, 0, 0}, Vec2{400, 140},
                             kButtons, [this] { Load(); });
  noButton = layers_.Button(buttons, "noButton", "buttonGameUp", Vec3{220, 0, 0}, Vec2{400, 140},
                            kButtons, [this] { Close(); });
  layers_.Stack(kBase);
  // The back key keeps the saved run and goes back to the menu.
  root->AddComponent<BackClosable>()->onBack = [this] { Cancel(); };
}

void ContinueMenuController::Display(const std::string& mode) {
  Build();
  gameMode = mode;
  leaving_ = false;
  node()->name = "ContinueMenu";
  descText->text = MenuText("continue.desc");
  yesButton.text->text = MenuText("button.yes");
  noButton.text->text = MenuText("button.not");
  layers_.EnableButtons(true);
  // Needs the BackClosable that Build added.
  node()->GetComponent<BackClosable>()->MarkShown();
  Engine::Instance().audio().Play("menuAppear");
  StartCoroutine(CoShow());
}

Routine ContinueMenuController::CoShow() {
  Engine& engine = Engine::Instance();
  engine.tweens.MoveLocal(node(), Vec3{0.0f, PanelShownY(), 0.0f}, 0.3f, Ease::InQuad);
  // As long as the slide, so the particles start when the panel is in place.
  co_await Wait(0.3);
  Node* fx = engine.pool.Spawn("MenuParticles", node());
  fx->localPosition = kPanelCentre;
  if (auto* p = fx->GetComponent<ParticleEffect>()) p->sortingOrder = 101;
}

void ContinueMenuController::Load() {
  if (leaving_) return;
  leaving_ = true;
  // Ends a CoShow still waiting, so no particles appear on a leaving panel. It must come before
  // StartCoroutine, or it would stop CoLeave as well.
  StopAllCoroutines();
  StartCoroutine(CoLeave(true));
}

void ContinueMenuController::Close() {
  if (leaving_) return;
  leaving_ = true;
  // Only this mode's run is dropped; the other modes keep theirs.
  PersistentDataManager::Instance().RemoveSaveGame(gameMode);
  StopAllCoroutines();
  StartCoroutine(CoLeave(true));
}

void ContinueMenuController::Cancel() {
  if (leaving_) return;
  leaving_ = true;
  StopAllCoroutines();
  StartCoroutine(CoLeave(false));
}

Routine ContinueMenuController::CoLeave(bool play) {
  Engine& engine = Engine::Instance();
  node()->GetComponent<BackClosable>()->MarkClosed();
  layers_.EnableButtons(false);
  // A slide in still under way would pull the node against the slide out.
  engine.tweens.KillNode(node());
  engine.tweens.MoveLocal(node(), Vec3{0.0f, kPanelParkedY, 0.0f}, 0.4f, Ease::InBack);
  // A little longer than the 0.4 s slide, so the panel has left before anything follows.
  co_await Wait(0.5);
  if (play) {
    LoadManager::Instance().LoadScene("GameScene", 350);
    co_return;
  }
  if (onCancelled) onCancelled();
  // This coroutine belongs to a component on the node, so the deletion is deferred rather than
  // done while it still runs.
  if (auto owned = node()->Detach()) engine.scheduler.DeferDelete(std::move(owned));
}

}  // namespace sh
