#pragma once
// The persistent record: general progress and counters, the saved board of
// each mode, achievements and pending leaderboard entries. Loaded once at
// start-up, written as one JSON document to the protected file store after
// every change, and handed as text to the cloud save. Also counts the time
// spent in the game.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/storage/ObscuredFileStore.h"
#include "platform/storage/RecordWriter.h"
#include "world/PersistentData.h"

namespace sh {

class Preferences;

class PersistentDataManager {
 public:
  static PersistentDataManager& Instance();

  static constexpr const char* saveFileName = "KeloSave";
  static constexpr const char* currentVersion = "1.0.3";

  PersistentData persistentData;
  GeneralSaveData generalSaveData;
  GameState gameState;
  Highscores highscores;
  Unlocks unlocks;
  // Nothing is written before the record has been loaded.
  bool isInit = false;
  float totalTime = 0.0f;
  double sessionStartTime = 0.0;
  bool isTimerRunning = false;

  // Loads the record (the file, else the preference copy) and waits one frame.
  Routine CoInit();
  // The loading itself, for callers without a scheduler.
  void Init();
  // Writes the record; its text, written or not, or nothing before it was loaded.
  std::optional<std::string> Save();
  // The stored file's text; "" when it is missing or unreadable.
  std::string GetSaveFileJson();
  // Replaces the in-memory records from a whole record's text. A text that is not a record,
  // or holds one bad member, changes nothing and returns false (logged).
  bool LoadSaveFileData(const std::string& saveJson);

  // The saved boards, at most one per mode.
  void SaveGameState(const std::string& json, const std::string& mode);
  std::optional<std::string> GetSaveGame(const std::string& mode) const;
  void RemoveSaveGame(const std::string& mode);

  // Stored once however often it is earned; the record is written every time.
  void CompleteAchievement(Unlocks::AchievementName name);
  // By name, for callers that hold the name as text; an unknown name is logged and ignored.
  void CompleteAchievement(const std::string& achievement);
  std::vector<std::string> CompletedAchievements() const;

  // Deletes every preference and the stored file, and forgets the records in memory.
  void ResetProgress();

  // Seconds in the game including the running session, rounded half to even.
  float GetTotalTimeSpent() const;
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

  // The version flags the splash scene sets before the first menu.
  static void SetStartupVersionFlags(Preferences& prefs);

  // On: Save() hands the record's bytes to a writer thread and returns without waiting on
  // the disk (the window). Off, as by default: Save() writes before it returns.
  void SetBackgroundWrites(bool on);
  // Waits until every handed-over write is on disk: before a scene change and at quit.
  void FlushWrites();
  RecordWriter& writer() { return writer_; }

  ObscuredFileStore& store() { return store_; }
  // Seconds of real time since start-up; tests replace it.
  void SetClock(std::function<double()> clock);
  // Back to a process that has not loaded its record yet (a fresh headless game, a test).
  void Reset();

 private:
  PersistentDataManager();
  double Now() const;
  // Save() itself; without `wantText`, a background write makes the text on the writer thread.
  std::optional<std::string> Write(bool wantText);
  void LoadStoredCopies();
  void StartTimer();
  void AddSessionTime();
  void ClearRecords();
  void StorePathPreference();

  ObscuredFileStore store_;
  RecordWriter writer_;
  bool background_ = false;
  // The preferences as this record last saved them, to skip a save that changes nothing.
  const Preferences* savedPrefs_ = nullptr;
  uint64_t savedPrefsVersion_ = 0;
  std::function<double()> clock_;
  bool timerLogged_ = false;
};

}  // namespace sh
