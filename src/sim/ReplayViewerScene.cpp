/*
 * Makes the replay viewer a scene and brings the player back afterwards. The opener checks the
 * text, leaves the replay, the callback and the current scene's name in a single slot, and asks
 * for the scene; the builder empties the slot and opens the viewer. On closing, a waiter node is
 * created outside the replay's own root and the earlier scene is loaded; once that scene stands,
 * the waiter runs the opener's callback.
 */
#include "sim/ReplayViewerScene.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/services/OnlineServices.h"
#include "sim/ReplayViewer.h"
#include "world/LoadManager.h"
#include "world/MenuWidgets.h"
#include "world/ReplayViewerEntry.h"

namespace sh {

namespace {
constexpr const char* kSceneName = "ReplayScene";

struct PendingReplay {
  Replay replay;
  std::function<void()> onClose;
  std::string returnTo;
};
std::optional<PendingReplay>& Pending() {
  static std::optional<PendingReplay> pending;
  return pending;
}

void TellPlayer(const std::string& why) {
  Log::Warning("Replay not played: {0}", why);
  if (AlertDialog* alert = OnlineServices::Instance().alert.get()) {
    AlertContent content;
    content.title = MenuText("replay.error.title");
    content.message = UnreadableReplayMessage(why);
    content.confirmText = MenuText("button.ok");
    alert->Show(std::move(content));
  }
}

// Waits for the screen the viewer was opened from, then tells the opener.
class ReplayReturn : public Component {
 public:
  // The arguments are taken by value because the routine outlives the call that starts it.
  Routine CoWait(std::string scene, std::function<void()> done) {
    LoadManager& loader = LoadManager::Instance();
    auto back = [&loader, scene] { return loader.canLoad && loader.GetCurrentScene() == scene; };
    co_await WaitUntil(back);
    if (done) done();
    // The node removes itself, but its deletion is deferred: this routine still belongs to it.
    if (auto owned = node()->Detach()) Engine::Instance().scheduler.DeferDelete(std::move(owned));
  }
  // A board that would not open leaves an empty screen: back to where the player was.
  Routine CoLeave(std::string scene) {
    // The failure is found while the replay scene is itself being loaded, so the way back waits
    // until the loader is free.
    LoadManager& loader = LoadManager::Instance();
    auto free = [&loader] { return loader.canLoad; };
    co_await WaitUntil(free);
    loader.LoadScene(scene, 350);
  }
};

LoadedScene BuildReplayScene(Engine& engine) {
  Node* root = engine.sceneRoot->CreateChild(kSceneName);
  auto destroy = [&engine, root] {
    // Taken down by another scene's load: nothing to go back to.
    if (auto* viewer = root->GetComponent<ReplayViewer>()) {
      // Cleared before Close, which would otherwise start a load of the earlier scene in the
      // middle of this one. If the player has closed the viewer already, Close returns at once.
      viewer->onClose = nullptr;
      viewer->Close();
    }
    if (auto owned = root->Detach()) engine.scheduler.DeferDelete(std::move(owned));
  };
  // Emptied as it is read, so one request opens one viewer; without a request the scene stays
  // empty.
  std::optional<PendingReplay> pending = std::exchange(Pending(), std::nullopt);
  if (!pending) return LoadedScene{root, destroy};
  auto* viewer = root->AddComponent<ReplayViewer>();
  const std::string returnTo = pending->returnTo.empty() ? "MainScene" : pending->returnTo;
  viewer->onClose = [returnTo, done = std::move(pending->onClose)]() mutable {
    Engine& current = Engine::Instance();
    // Hung from the scene root, since the replay's own root goes when the next scene loads.
    auto* waiter = current.sceneRoot->CreateChild("ReplayReturn")->AddComponent<ReplayReturn>();
    waiter->StartCoroutine(waiter->CoWait(returnTo, std::move(done)));
    LoadManager::Instance().LoadScene(returnTo, 350);
  };
  std::string error;
  if (!viewer->Open(engine, std::move(pending->replay), error)) {
    TellPlayer(error);
    auto* leave = root->AddComponent<ReplayReturn>();
    leave->StartCoroutine(leave->CoLeave(returnTo));
  }
  return LoadedScene{root, destroy};
}
}  // namespace

std::string UnreadableReplayMessage(const std::string& why) {
  return Log::Format(MenuText("replay.error.unreadable"), why);
}

void InstallReplayViewer(LoadManager& loader) {
  if (!loader.HasScene(kSceneName)) loader.RegisterScene(kSceneName, BuildReplayScene);
  SetReplayViewerOpener([](std::string text, std::function<void()> onClose) {
    Replay replay;
    std::string why;
    if (!ReplayViewer::Read(text, replay, why)) {
      TellPlayer(why);
      return false;
    }
    LoadManager& current = LoadManager::Instance();
    // The slot is filled before the load is asked for, because the builder reads it. When Read
    // fails, false is returned and onClose is never called.
    Pending() = PendingReplay{std::move(replay), std::move(onClose), current.GetCurrentScene()};
    current.LoadScene(kSceneName, 350);
    return true;
  });
}

}  // namespace sh
