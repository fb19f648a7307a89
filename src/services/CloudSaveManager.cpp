/*
 * Keeps the cloud copy and the local record in step through one request state and one callback. A
 * caller sets the state and asks the store to synchronise; when that ends, OnSynchronizeComplete
 * reads the cloud text and lets the state choose between offering it to the player and overwriting
 * it. Both handlers drop the state to requestNone before acting, so the synchronise that follows a
 * write does not start another comparison. Subscription has to come before the first synchronise,
 * and the record has to be loaded before it is compared.
 */
#include "services/CloudSaveManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/OnlineServices.h"
#include "world/LoadManager.h"
#include "world/MenuWidgets.h"
#include "world/PersistentDataManager.h"

namespace sh {

CloudSaveManager& CloudSaveManager::Instance() {
  static thread_local CloudSaveManager instance;
  return instance;
}

CloudStore* CloudSaveManager::Store() const { return OnlineServices::Instance().cloud.get(); }

void CloudSaveManager::Start() {
  OnEnable();
  StartCoroutine(CoStart());
}

// The store is looked up after the wait, so the one installed by the time the record is ready gets
// the request. Comparing earlier would set an unloaded progress counter against the cloud.
Routine CloudSaveManager::CoStart() {
  auto loaded = [] { return PersistentDataManager::Instance().isInit; };
  co_await WaitUntil(loaded);
  CloudStore* store = Store();
  if (!store) co_return;
  currentRequestState = CloudRequestState::requestInit;
  store->Synchronize();
}

void CloudSaveManager::OnEnable() {
  CloudStore* store = Store();
  // Enabling twice with the same store changes nothing; a different store first goes through
  // OnDisable.
  if (!store || store == subscribed_) return;
  OnDisable();
  store->onSynchronizeComplete = [this](bool success) { OnSynchronizeComplete(success); };
  store->onUserChanged = [] {};
  store->onSavedDataChanged = [] {};
  subscribed_ = store;
}

void CloudSaveManager::OnDisable() {
  // Callbacks are cleared only while the subscribed store is still the installed one. A replaced
  // store is just forgotten, because its pointer may no longer be valid.
  if (subscribed_ && subscribed_ == Store()) {
    subscribed_->onSynchronizeComplete = nullptr;
    subscribed_->onUserChanged = nullptr;
    subscribed_->onSavedDataChanged = nullptr;
  }
  subscribed_ = nullptr;
}

void CloudSaveManager::Reset() {
  OnDisable();
  StopAllCoroutines();
  currentRequestState = CloudRequestState::requestInit;
}

void CloudSaveManager::SaveCloudState() {
  PersistentDataManager& record = PersistentDataManager::Instance();
  // The counter rises and is saved even without a cloud store, so offline runs count in a later
  // comparison. Going from 7 to 8 puts the local record ahead of a cloud copy at 7.
  record.generalSaveData.totalGameProgress += 1;
  record.Save();
  CloudStore* store = Store();
  if (!store) return;
  Log::Info("Request cloud save");
  // Set before Synchronize, because the completion callback picks its branch from this state.
  currentRequestState = CloudRequestState::requestSave;
  store->Synchronize();
}

void CloudSaveManager::OnSynchronizeComplete(bool success) {
  Log::Info("Received synchronize finish callback.");
  Log::Info("Status: {0}", success);
  // The state is left as it was, so the next successful synchronise still serves the pending
  // request.
  if (!success) {
    Log::Error("Cloud Save sync failed.");
    return;
  }
  CloudStore* store = Store();
  if (!store) return;
  const std::string cloud = store->GetString(cloudSaveKey);
  // Tested before the state: an empty key gets a first save whatever was requested.
  if (cloud.empty()) {
    Log::Info("no Data found for {0}", cloudSaveKey);
    CreateInitialSave();
    return;
  }
  switch (currentRequestState) {
    case CloudRequestState::requestSave:
      RequestSave(cloud);
      break;
    case CloudRequestState::requestInit:
      RequestInit(cloud);
      break;
    case CloudRequestState::requestNone:
      break;
  }
}

CloudSaveState CloudSaveManager::GetCurrentSave() {
  PersistentDataManager& record = PersistentDataManager::Instance();
  CloudSaveState state;
  state.date = CloudDateNow();
  state.progress = record.generalSaveData.totalGameProgress;
  // Save both stores the record and returns its text. When it returns nothing the text becomes
  // empty, which Write refuses to send.
  state.persistenDataJSON = record.Save().value_or("");
  return state;
}

std::optional<CloudCopy> CloudSaveManager::ParseCloud(const std::string& cloudJson) {
  std::string error;
  std::optional<CloudCopy> cloud = ReadCloudCopy(cloudJson, error);
  if (!cloud)
    Log::Error("Cloud record under {0} is unreadable and is not used: {1}", cloudSaveKey, error);
  return cloud;
}

void CloudSaveManager::RequestInit(const std::string& cloudJson) {
  CloudSaveState local = GetCurrentSave();
  std::optional<CloudCopy> cloud = ParseCloud(cloudJson);
  // An unusable cloud copy can never be offered; the next save replaces it.
  if (!cloud) return;
  // The line is kept letter for letter as it has always been written: tools read it.
  Log::Info("Compare progess for local/cloud: {0}/{1}", local.progress, cloud->progress);
  if (OffersCloudCopy(local.progress, cloud)) {
    // Cleared before the offer, so a later synchronise does not queue a second dialog for the same
    // request. With local 9 and cloud 12 the offer is made; otherwise the state stays requestInit.
    currentRequestState = CloudRequestState::requestNone;
    StartCoroutine(CoWaitForCloudLoad(std::move(cloud->record)));
  }
}

void CloudSaveManager::RequestSave(const std::string& cloudJson) {
  CloudSaveState local = GetCurrentSave();
  std::optional<CloudCopy> cloud = ParseCloud(cloudJson);
  if (cloud) Log::Info("Compare progess for local/cloud: {0}/{1}", local.progress, cloud->progress);
  // On this early return the state stays requestSave.
  if (!WritesLocalRecord(local.progress, cloud)) return;
  currentRequestState = CloudRequestState::requestNone;
  Write(local);
}

void CloudSaveManager::CreateInitialSave() {
  Log::Info("Save initial Save");
  CloudSaveState local = GetCurrentSave();
  currentRequestState = CloudRequestState::requestNone;
  Write(local);
}

void CloudSaveManager::Write(const CloudSaveState& local) {
  CloudStore* store = Store();
  if (!store) return;
  // Before the record has loaded there is nothing to write; an empty record would win nothing.
  if (local.persistenDataJSON.empty()) return;
  store->SetString(cloudSaveKey, ToJson(local));
  store->Synchronize();
}

// The text is taken by value because the wait for the main menu can outlast the caller. The
// confirm handler copies it again, since the player answers after this coroutine has ended.
Routine CloudSaveManager::CoWaitForCloudLoad(std::string recordJson) {
  auto onMainMenu = [] {
    return LoadManager::HasInstance() && LoadManager::Instance().GetCurrentScene() == "MainScene";
  };
  co_await WaitUntil(onMainMenu);
  AlertDialog* alert = OnlineServices::Instance().alert.get();
  if (!alert) {
    Log::Warning("A newer cloud record is there, but no dialog can ask whether to load it");
    co_return;
  }
  AlertContent content;
  content.title = MenuText("cloud.cloud");
  content.message = MenuText("cloud.load.android");
  content.confirmText = MenuText("button.yes");
  content.onConfirm = [this, recordJson] {
    Log::Info("Yes button clicked");
    LoadCloudSave(recordJson);
  };
  content.cancelText = MenuText("button.not");
  content.onCancel = [] { Log::Info("Cancel button clicked"); };
  alert->Show(std::move(content));
}

void CloudSaveManager::LoadCloudSave(const std::string& recordJson) {
  PersistentDataManager& record = PersistentDataManager::Instance();
  ObscuredFileStore& files = record.store();
  Preferences& prefs = Engine::Instance().prefs;
  // The record reloads from the preference copy only when no file exists, so the cloud record
  // takes the file's place; the player's best local record is kept beside it.
  KeepBeforeCloudLoad(files, record.GetSaveFileJson(), prefs.GetString("persistenData", ""));
  // Must follow the backup above, which still needs the old file and the old preference text.
  prefs.SetString("persistenData", recordJson);
  prefs.Save();
  if (!files.WriteAll(PersistentDataManager::saveFileName, recordJson)) {
    Log::Error("The cloud record could not replace the local record; the local one stays");
    return;
  }
  // Reached only after the file was replaced, so the reload picks up the cloud record.
  StartCoroutine(record.CoInit());
  LoadManager::Instance().LoadScene("MainScene", 350);
}

}  // namespace sh
