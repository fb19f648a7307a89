/*
 * Runs the promotion panel: it is built once, slides in and out, and fetches its list again at
 * each opening. Display and Close first stop the running coroutines and then start CoDisplay,
 * which moves the panel and switches the menu's other buttons off or on. Opening also starts
 * CoLoadList, which creates a row for each game it reads. The rows stay after closing and are
 * cleared at the next opening.
 */
#include "services/CrossPromoUIController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/OnlineServices.h"
#include "services/CrossPromoGameInfo.h"
#include "services/CrossPromoGameListItemController.h"
#include "services/ServiceLinks.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
// The panel on screen for this thread. It is set by Display and cleared after the closing slide or
// by the destructor, so a panel still sliding out is found here.
thread_local CrossPromoUIController* gCurrent = nullptr;
constexpr float kEntrySpacing = 240.0f;
// Drawing offsets within the panel, above kBaseOrder. Rows start at 200 + 5 = 205 and draw their
// icon and texts at 207.
enum Offset : int { kCatcher = 0, kBg = 1, kText = 3, kButtons = 4, kEntries = 5 };

// A node counts as under itself, and the walk ends with false past the root.
bool Under(const Node* node, const Node* ancestor) {
  for (const Node* n = node; n; n = n->Parent())
    if (n == ancestor) return true;
  return false;
}

void OpenPage(const std::string& url) { Engine::Instance().platform.OpenUrl(url); }
}  // namespace

CrossPromoUIController* CrossPromoUIController::Current() { return gCurrent; }

CrossPromoUIController::~CrossPromoUIController() {
  if (gCurrent == this) gCurrent = nullptr;
  // The scene is going: the buttons it made inert go with it.
}

CrossPromoUIController* CrossPromoUIController::Create(Node* parent) {
  Node* root = parent->CreateChild("CrossPromo");
  auto* panel = root->AddComponent<CrossPromoUIController>();
  panel->Build();
  return panel;
}

void CrossPromoUIController::Build() {
  Node* root = node();
  topAnchor = root->CreateChild("topAnchor");
  topAnchor->localPosition = Vec3{0, kHiddenY, 0};
  const Vec3 c = kPanelCentre + Vec3{0, PanelShownY(), 0};
  SpriteRenderer* dim =
      layers_.Panel(topAnchor, "catcher", "overlay", c, Vec2{3000, 4400}, kCatcher);
  dim->color = Color{0, 0, 0, 0.6f};
  auto* catcher = dim->node()->AddComponent<TapCollider>();
  catcher->size = Vec2{3000, 4400};
  catcher->enabled = true;
  // The empty handler takes taps that miss the panel's buttons, so they do nothing.
  catcher->onTap = [] {};
  layers_.Panel(topAnchor, "bg", "panel", c, Vec2{1260, 2000}, kBg);
  TextLabel* title = layers_.Text(topAnchor, "titleText", c + Vec3{0, 880, 0}, 70, kText);
  title->text = MenuText("promo.title");
  title->color = Color::Bytes(0x47, 0x39, 0x33, 255);
  content = topAnchor->CreateChild("content");
  // Rows hang down from this point, 700 above the panel's centre. At a spacing of 240, the row
  // with index 2 sits at 700 - 480 = 220.
  content->localPosition = c + Vec3{0, 700, 0};
  closeButton = layers_.Button(topAnchor, "closeButton", "buttonRound", c + Vec3{-520, 880, 0},
                               Vec2{120, 120}, kButtons, [this] { Close(); });
  layers_.Sprite(closeButton.node, "closeIcon", "iconClose", Vec3{0, 0, 0}, Vec2{64, 64},
                 kButtons + 2);
  newsletterButton =
      layers_.Button(topAnchor, "newsletterButton", "buttonGameUp", c + Vec3{-280, -880, 0},
                     Vec2{500, 140}, kButtons, [this] { Newsletter(); });
  newsletterButton.text->text = MenuText("button.newsletter");
  discordButton = layers_.Button(topAnchor, "discordButton", "buttonGameUp", c + Vec3{280, -880, 0},
                                 Vec2{500, 140}, kButtons, [this] { Discord(); });
  discordButton.text->text = MenuText("button.community");
  layers_.Stack(kBaseOrder);
}

void CrossPromoUIController::Display() {
  gCurrent = this;
  isOpen = true;
  // Stops an unfinished close, which would otherwise clear gCurrent and wake the menu's buttons
  // while the panel is open again. A list still loading from the last opening is dropped too.
  StopAllCoroutines();
  StartCoroutine(CoDisplay(true));
}

void CrossPromoUIController::Close() {
  // A second Close during the slide does nothing, so the animation is not restarted.
  if (!isOpen) return;
  isOpen = false;
  StopAllCoroutines();
  StartCoroutine(CoDisplay(false));
}

void CrossPromoUIController::Newsletter() {
  Log::Info("Newsletter");
  OpenPage(ServiceLinks::Current().newsletterPage);
}

void CrossPromoUIController::Discord() {
  Log::Info("Discord");
  OpenPage(ServiceLinks::Current().communityPage);
}

Routine CrossPromoUIController::CoDisplay(bool isActive) {
  Engine& engine = Engine::Instance();
  // Ends the earlier slide, so that two tweens do not pull the anchor in different directions.
  engine.tweens.KillNode(topAnchor);
  if (isActive) {
    ClearEntries();
    // Runs as its own coroutine, so the slide does not wait for the network. The old rows are
    // removed first, because the new ones are appended to the same list.
    StartCoroutine(CoLoadList(ServiceLinks::Current().PromoListUrl()));
    SetOtherButtons(false);
    layers_.EnableButtons(true);
    engine.tweens.MoveLocalY(topAnchor, kShownY, 1.0f, Ease::InOutSine);
    co_await Wait(0.5);
  } else {
    Log::Info("Close");
    layers_.EnableButtons(false);
    engine.tweens.MoveLocalY(topAnchor, kHiddenY, 0.5f, Ease::InSine);
    // As long as the slide itself, so the menu's buttons come back when the panel is out of the
    // way.
    co_await Wait(0.5);
    if (gCurrent == this) gCurrent = nullptr;
    SetOtherButtons(true);
  }
}

Routine CrossPromoUIController::CoLoadList(std::string url) {
  listDone = false;
  WebRequest request = WebRequest::Get(url);
  request.headers.emplace_back("User-Agent", kUserAgent);
  WebOperation op = Engine::Instance().web.Send(std::move(request));
  auto done = [&op] { return op.Done(); };
  co_await WaitUntil(done);
  // Nothing below waits again, so the flag and the new rows appear within the same step.
  listDone = true;
  const WebResponse& response = op.Response();
  if (response.Failed()) {
    Log::Info("{0}", response.error);
    co_return;
  }
  // The body itself can be megabytes on one line: its size and what it held say enough.
  CrossPromoGameInfo info;
  std::string error;
  if (!FromJson(response.body, info, error)) {
    // The panel stays open without rows, and its own buttons keep working.
    Log::Warning("The promotion list ({0} bytes) is unreadable: {1}", response.body.size(), error);
    co_return;
  }
  Log::Info("Promotion list: {0} bytes, {1} games", response.body.size(),
            info.crossPromoGameData.size());
  for (size_t i = 0; i < info.crossPromoGameData.size(); ++i) {
    auto* entry = CrossPromoGameListItemController::Create(
        content, "game" + std::to_string(i), Vec3{0, -kEntrySpacing * static_cast<float>(i), 0},
        kBaseOrder + kEntries);
    entry->Setup(info.crossPromoGameData[i]);
    entries.push_back(entry);
  }
}

void CrossPromoUIController::ClearEntries() {
  for (CrossPromoGameListItemController* entry : entries)
    if (auto owned = entry->node()->Detach())
      Engine::Instance().scheduler.DeferDelete(std::move(owned));
  entries.clear();
}

// Switching off records which colliders were changed, and switching on restores exactly those. The
// pointers are plain ones, so the colliders must live until the panel has closed.
void CrossPromoUIController::SetOtherButtons(bool enabled) {
  if (!enabled) {
    std::vector<Node*> tagged;
    node()->Root()->CollectTagged("button", tagged);
    for (Node* n : tagged) {
      if (Under(n, node())) continue;
      auto* collider = n->GetComponent<TapCollider>();
      // Colliders already off are passed over. They are not woken later by mistake, and reopening
      // during a close does not record the same one twice.
      if (collider && collider->enabled) {
        collider->enabled = false;
        madeInert_.push_back(collider);
      }
    }
    return;
  }
  for (TapCollider* collider : madeInert_) collider->enabled = true;
  madeInert_.clear();
}

// The panel is created at the first showing and reused afterwards. Hiding before that does
// nothing, and without a set parent it goes under the button's own node.
void CrossPromoButtonController::Toggle(bool isVisible) {
  if (!isVisible) {
    if (panel) panel->Close();
    return;
  }
  if (!panel) panel = CrossPromoUIController::Create(parent ? parent : node());
  panel->Display();
}

}  // namespace sh
