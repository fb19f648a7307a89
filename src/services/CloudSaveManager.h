#pragma once
// Keeps one copy of the persistent record in the platform's cloud store. Local and cloud copies
// are compared by the record's progress counter; a newer cloud copy is offered on the main menu,
// never loaded silently.

#include <string>

#include "platform/engine/Routine.h"
#include "platform/engine/Scheduler.h"
#include "services/CloudKeptRecord.h"
#include "services/CloudMerge.h"
#include "services/CloudSaveState.h"

namespace sh {

class CloudStore;

class CloudSaveManager : public RoutineOwner {
 public:
  enum class CloudRequestState { requestNone = 0, requestInit = 1, requestSave = 2 };

  static CloudSaveManager& Instance();

  static constexpr const char* cloudSaveKey = "KeloCloudSave";
  // The player's best local record from before cloud records replaced it.
  static constexpr const char* localBackupName = kKeptRecordName;

  CloudRequestState currentRequestState = CloudRequestState::requestInit;

  // Subscribes to the installed cloud store and starts the first synchronisation once the
  // record is loaded. Without a cloud store nothing is synchronised.
  void Start();
  void OnEnable();
  void OnDisable();

  // End of a run and restart of a board: raises the progress counter, pushes if newer.
  void SaveCloudState();

  void OnSynchronizeComplete(bool success);
  CloudSaveState GetCurrentSave();
  void RequestInit(const std::string& cloudJson);
  void RequestSave(const std::string& cloudJson);
  void CreateInitialSave();
  Routine CoWaitForCloudLoad(std::string recordJson);
  void LoadCloudSave(const std::string& recordJson);

  // Back to a process that has not started (tests, a fresh headless game).
  void Reset();

 private:
  CloudSaveManager() = default;
  Routine CoStart();
  CloudStore* Store() const;
  void Write(const CloudSaveState& local);
  // The cloud copy, or nothing when it cannot be used (logged).
  std::optional<CloudCopy> ParseCloud(const std::string& cloudJson);

  CloudStore* subscribed_ = nullptr;
};

}  // namespace sh
