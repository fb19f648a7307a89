/*
 * Shows one alert at a time and queues the rest in order of arrival. Show opens an alert or puts
 * it in the queue; Confirm and Cancel take out their callback, close the alert and then run it.
 * Close also opens the next waiting alert. The dialog can outlive the engine that holds its nodes,
 * so Validate runs before the stored root is relied on.
 */
#include "services/AlertDialogController.h"

#include "platform/engine/Engine.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
enum Offset : int { kCatcher = 0, kBg = 1, kText = 3, kButtons = 4 };
}  // namespace

AlertDialogController::~AlertDialogController() {
  Validate();
  if (root_ && engine_->sceneRoot) engine_->scheduler.DeferDelete(root_->Detach());
}

void AlertDialogController::Validate() const {
  if (!root_) return;
  // The pointers are compared before engine_ is dereferenced, as it may point to an engine that is
  // gone; root_ itself is only compared. When the check fails, the waiting alerts are dropped too,
  // without running their callbacks.
  if (Engine::HasInstance() && &Engine::Instance() == engine_ && engine_->sceneRoot &&
      engine_->sceneRoot->Find("AlertDialog") == root_)
    return;
  root_ = nullptr;
  waiting_.clear();
}

bool AlertDialogController::IsShowing() const {
  Validate();
  return root_ != nullptr;
}

void AlertDialogController::Show(AlertContent alert) {
  Validate();
  if (root_) {
    waiting_.push_back(std::move(alert));
    return;
  }
  Open(std::move(alert));
}

void AlertDialogController::Open(AlertContent alert) {
  shown_ = std::move(alert);
  layers_ = MenuLayers{};
  engine_ = &Engine::Instance();
  root_ = engine_->sceneRoot->CreateChild("AlertDialog");
  const Vec3 c = kPanelCentre + Vec3{0, PanelShownY(), 0};
  SpriteRenderer* dim = layers_.Panel(root_, "catcher", "overlay", c, Vec2{3000, 4400}, kCatcher);
  dim->color = Color{0, 0, 0, 0.6f};
  auto* catcher = dim->node()->AddComponent<TapCollider>();
  catcher->size = Vec2{3000, 4400};
  catcher->enabled = true;
  // Taken and dropped: nothing under the alert may answer.
  catcher->onTap = [] {};
  layers_.Panel(root_, "bg", "panel", c, Vec2{1000, 660}, kBg);
  title_ = layers_.Text(root_, "titleText", c + Vec3{0, 220, 0}, 60, kText);
  title_->text = shown_.title;
  // Dark ink on the light panel.
  title_->color = Color::Bytes(0x47, 0x39, 0x33, 255);
  message_ = layers_.Text(root_, "messageText", c + Vec3{0, 60, 0}, 44, kText);
  message_->wrapWidth = 860;
  message_->text = shown_.message;
  message_->color = Color::Bytes(0x47, 0x39, 0x33, 255);
  // An empty cancel text means a single button in the middle. Otherwise the two sit at -220 and
  // 220, and their width of 400 leaves 40 between them.
  const bool two = !shown_.cancelText.empty();
  const Vec3 buttons = c + Vec3{0, -190, 0};
  confirm_ = layers_.Button(root_, "confirmButton", "buttonGameUp",
                            buttons + Vec3{two ? -220.0f : 0.0f, 0, 0}, Vec2{400, 140}, kButtons,
                            [this] { Confirm(); });
  confirm_.text->text = shown_.confirmText;
  cancel_ = MenuButton{};
  if (two) {
    cancel_ = layers_.Button(root_, "cancelButton", "button", buttons + Vec3{220, 0, 0},
                             Vec2{400, 140}, kButtons, [this] { Cancel(); });
    cancel_.text->text = shown_.cancelText;
  }
  layers_.Stack(kBaseOrder);
  layers_.EnableButtons(true);
  engine_->audio().Play("menuAppear");
}

void AlertDialogController::Close() {
  if (!IsShowing()) return;
  layers_.EnableButtons(false);
  engine_->scheduler.DeferDelete(root_->Detach());
  root_ = nullptr;
  confirm_ = MenuButton{};
  cancel_ = MenuButton{};
  title_ = nullptr;
  message_ = nullptr;
  if (!waiting_.empty()) {
    AlertContent next = std::move(waiting_.front());
    waiting_.pop_front();
    Open(std::move(next));
  }
}

void AlertDialogController::Confirm() {
  if (!IsShowing()) return;
  // Taken out first because Close may open the next alert, which overwrites shown_. The callback
  // runs last, so an alert it shows joins the queue: with B waiting behind A, a C shown by A's
  // callback comes after B.
  std::function<void()> done = std::move(shown_.onConfirm);
  Close();
  if (done) done();
}

void AlertDialogController::Cancel() {
  if (!IsShowing()) return;
  std::function<void()> done = std::move(shown_.onCancel);
  Close();
  if (done) done();
}

}  // namespace sh
