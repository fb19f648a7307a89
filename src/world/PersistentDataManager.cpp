#include "world/PersistentDataManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/GameServiceManager.h"
#include "world/PersistentDataJson.h"

namespace sh {

namespace {
// Zero is the moment of the first call, when the static start is set. A steady clock does not jump
// when the system time is changed.
double SteadySeconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Null in a process without an engine; the callers here then skip their preference work.
Preferences* Prefs() { return Engine::HasInstance() ? &Engine::Instance().prefs : nullptr; }

// The whole record's text, its four members filled into `doc` on the way.
std::string RecordText(PersistentData& doc, const GeneralSaveData& general,
                       const Highscores& scores, const Unlocks& achieved, const GameState& board) {
  doc.highscoresData = ToJson(scores);
  doc.unlocksData = ToJson(achieved);
  doc.generalSaveDataData = ToJson(general);
  doc.gameStateData = ToJson(board);
  return ToJson(doc);
}

bool Present(const std::optional<std::string>& member) { return member && !member->empty(); }

// Parses one member of the document when it holds text; `ok` drops to false on a bad one.
template <class T>
std::optional<T> ParseMember(const std::optional<std::string>& text, const char* name, bool& ok) {
  // An empty result means either nothing stored, which leaves ok true, or unreadable text, which
  // clears it. Once ok is false the remaining members are not parsed.
  if (!ok || !Present(text)) return std::nullopt;
  T record;
  std::string error;
  if (FromJson(*text, record, error, Reading::tolerant)) return record;
  Log::Error("Persistent record member \"{0}\" is unreadable: {1}", name, error);
  ok = false;
  return std::nullopt;
}
}  // namespace

PersistentDataManager& PersistentDataManager::Instance() {
  static thread_local PersistentDataManager instance;
  return instance;
}

PersistentDataManager::PersistentDataManager() : clock_(SteadySeconds) {}

double PersistentDataManager::Now() const { return clock_(); }

void PersistentDataManager::SetClock(std::function<double()> clock) {
  // An empty function brings back the steady clock, so Now() has something to call.
  clock_ = clock ? std::move(clock) : std::function<double()>(SteadySeconds);
}

// Leaves unlocks alone; Reset and ResetProgress, which also forget achievements, clear them
// separately.
void PersistentDataManager::ClearRecords() {
  persistentData = PersistentData{};
  generalSaveData = GeneralSaveData{};
  highscores = Highscores{};
  gameState = GameState{};
}

void PersistentDataManager::SetBackgroundWrites(bool on) {
  // Queued texts must land before direct writes begin, or an older record could overwrite a newer
  // one.
  if (!on) FlushWrites();
  background_ = on;
}

void PersistentDataManager::FlushWrites() { writer_.Flush(); }

void PersistentDataManager::Reset() {
  FlushWrites();
  ClearRecords();
  unlocks = Unlocks{};
  isInit = false;
  totalTime = 0.0f;
  sessionStartTime = 0.0;
  isTimerRunning = false;
  timerLogged_ = false;
}

Routine PersistentDataManager::CoInit() {
  Init();
  co_await NextFrame();
}

void PersistentDataManager::Init() {
  Log::Info("Loading Persistent data....");
  FlushWrites();
  ClearRecords();
  if (store_.Exists(saveFileName)) {
    Log::Info("Loading save...");
    LoadStoredCopies();
  } else {
    Log::Info("First save...");
    Preferences* prefs = Prefs();
    const std::string copy = prefs ? prefs->GetString("persistenData", "") : "";
    // The probe checks the outer document alone; its members are parsed later by LoadSaveFileData.
    PersistentData probe;
    std::string error;
    if (!copy.empty() && !FromJson(copy, probe, error, Reading::tolerant)) {
      // Written to the file it would be read back as garbage at every start.
      Log::Error("Preference copy of the persistent record is unreadable, ignored: {0}", error);
    } else if (!copy.empty()) {
      if (store_.WriteAll(saveFileName, copy)) {
        Log::Info("Save file written to {0}", store_.Path(saveFileName).string());
        StorePathPreference();
      } else {
        Log::Warning("Preference copy of the persistent record could not be written to a file");
      }
      // Loaded even when the file write failed, so the progress is there for this session and the
      // next Save tries the disk again.
      LoadSaveFileData(copy);
    }
  }
  totalTime = generalSaveData.totalTimeSpendInGame;
  StartTimer();
  // Set last: on a first load the Save() inside LoadSaveFileData has returned without writing, so
  // reading the record does not rewrite the file.
  isInit = true;
}

void PersistentDataManager::LoadStoredCopies() {
  using Copy = ObscuredFileStore::Copy;
  // The main copy, else the one before it. A copy that reads but cannot be used is moved aside
  // before anything writes, so the next writes cannot rotate the player's progress away.
  std::string mainError;
  std::optional<std::string> main = store_.ReadMain(saveFileName, &mainError);
  if (main && LoadSaveFileData(*main)) return;
  // main is empty when the file could not be read, so what gets set aside is a text that was read
  // and then refused.
  if (main) store_.SetAside(saveFileName, Copy::main);

  std::string backupError;
  std::optional<std::string> backup = store_.ReadBackup(saveFileName, &backupError);
  if (backup && LoadSaveFileData(*backup)) {
    Log::Warning("Loading the backup of the persistent record");
    return;
  }
  if (backup) store_.SetAside(saveFileName, Copy::backup);
  if (main || backup)
    Log::Error("Persistent record cannot be used, starting empty; its copies are kept aside");
  else
    Log::Error("Persistent record could not be read, starting empty: {0}, {1}", mainError,
               backupError);
}

bool PersistentDataManager::LoadSaveFileData(const std::string& saveJson) {
  PersistentData doc;
  std::string error;
  // Records written by older or newer versions of the game load as far as they can.
  if (!FromJson(saveJson, doc, error, Reading::tolerant)) {
    Log::Error("Persistent record is unreadable: {0}", error);
    return false;
  }
  // All or nothing: one bad member keeps every in-memory record as it was.
  bool ok = true;
  auto scores = ParseMember<Highscores>(doc.highscoresData, "highscoresData", ok);
  auto achieved = ParseMember<Unlocks>(doc.unlocksData, "unlocksData", ok);
  auto general = ParseMember<GeneralSaveData>(doc.generalSaveDataData, "generalSaveDataData", ok);
  auto board = ParseMember<GameState>(doc.gameStateData, "gameStateData", ok);
  if (!ok) return false;

  persistentData = std::move(doc);
  if (scores) highscores = std::move(*scores);
  if (achieved) unlocks = std::move(*achieved);
  if (general) generalSaveData = std::move(*general);
  if (board) gameState = std::move(*board);
  Write(false);
  Log::Info("Save loaded, progress now: {0}", generalSaveData.totalGamesPlayed);
  return true;
}

std::optional<std::string> PersistentDataManager::Save() { return Write(true); }

std::optional<std::string> PersistentDataManager::Write(bool wantText) {
  if (!isInit) return std::nullopt;
  if (background_ && !wantText) {
    // Making the text costs as much as writing it: both happen on the writer thread, from a
    // copy of the records as they are now.
    writer_.Submit(
        store_, saveFileName,
        [general = generalSaveData, scores = highscores, achieved = unlocks, board = gameState] {
          PersistentData doc;
          return RecordText(doc, general, scores, achieved, board);
        });
    StorePathPreference();
    return std::nullopt;
  }
  std::string text = RecordText(persistentData, generalSaveData, highscores, unlocks, gameState);
  if (background_) {
    writer_.Submit(store_, saveFileName, text);
    StorePathPreference();
  } else if (store_.WriteAll(saveFileName, text)) {
    StorePathPreference();
  }
  return text;
}

void PersistentDataManager::StorePathPreference() {
  Preferences* prefs = Prefs();
  if (!prefs) return;
  // Every hero turn saves the record: the same path needs no new preferences file.
  const std::string path = store_.Path(saveFileName).string();
  if (prefs == savedPrefs_ && prefs->Version() == savedPrefsVersion_ &&
      prefs->GetString("saveFilePath", "") == path)
    return;
  prefs->SetString("saveFilePath", path);
  // Forgotten before saving, so a failed save leaves no match above and the next call tries again.
  savedPrefs_ = nullptr;
  if (prefs->Save()) {
    savedPrefs_ = prefs;
    savedPrefsVersion_ = prefs->Version();
  }
}

std::string PersistentDataManager::GetSaveFileJson() {
  Log::Info("Loading save...");
  // Without the flush the file could still hold the record from before the latest background Save.
  FlushWrites();
  std::string error;
  std::optional<std::string> text = store_.ReadAll(saveFileName, &error);
  return text ? *text : "";
}

void PersistentDataManager::SaveGameState(const std::string& json, const std::string& mode) {
  std::vector<SaveGame>& games = generalSaveData.saveGames;
  auto ofMode = [&](const SaveGame& g) { return g.gameMode == mode; };
  // Every hero turn saves again: when the mode's board is already the last and only one, its
  // text is overwritten in place rather than freed and allocated anew.
  if (!games.empty() && ofMode(games.back()) &&
      std::none_of(games.begin(), games.end() - 1, ofMode)) {
    games.back().saveStateJon = json;
  } else {
    std::erase_if(games, ofMode);
    games.push_back(SaveGame{mode, json});
  }
  Write(false);
}

std::optional<std::string> PersistentDataManager::GetSaveGame(const std::string& mode) const {
  Log::Info("GetSaveGame for {0}", mode);
  for (const SaveGame& g : generalSaveData.saveGames)
    if (g.gameMode == mode) return g.saveStateJon;
  return std::nullopt;
}

void PersistentDataManager::RemoveSaveGame(const std::string& mode) {
  std::erase_if(generalSaveData.saveGames, [&](const SaveGame& g) { return g.gameMode == mode; });
  Write(false);
}

void PersistentDataManager::CompleteAchievement(Unlocks::AchievementName name) {
  if (unlocks.CompleteAchievement(name)) Log::Info("Achievement completed: {0}", Name(name));
  Write(false);
  GameServiceManager::Instance().ReportAchievementsCompleted();
}

void PersistentDataManager::CompleteAchievement(const std::string& achievement) {
  if (std::optional<Unlocks::AchievementName> name = AchievementFromName(achievement))
    CompleteAchievement(*name);
  else
    Log::Error("Unknown achievement \"{0}\" not stored", achievement);
}

std::vector<std::string> PersistentDataManager::CompletedAchievements() const {
  std::vector<std::string> names;
  for (Unlocks::AchievementName a : unlocks.achievements) names.emplace_back(Name(a));
  return names;
}

void PersistentDataManager::ResetProgress() {
  if (Preferences* prefs = Prefs()) {
    prefs->DeleteAll();
    prefs->Save();
  }
  // A queued write finishing after the delete would bring the file back.
  FlushWrites();
  store_.Delete(saveFileName);
  // Kept in memory, the old progress would come back with the next write.
  ClearRecords();
  unlocks = Unlocks{};
  totalTime = 0.0f;
  // Time played before the reset must not enter the new total.
  sessionStartTime = Now();
}

void PersistentDataManager::StartTimer() {
  sessionStartTime = Now();
  isTimerRunning = true;
  if (!timerLogged_) Log::Info("Start Timer");
  timerLogged_ = true;
}

void PersistentDataManager::AddSessionTime() {
  double played = Now() - sessionStartTime;
  // A clock that went backwards must not take time away.
  if (std::isfinite(played) && played > 0.0) totalTime += static_cast<float>(played);
  sessionStartTime = Now();
  generalSaveData.totalTimeSpendInGame = totalTime;
  Write(false);
}

float PersistentDataManager::GetTotalTimeSpent() const {
  double total = totalTime;
  if (isTimerRunning) total += std::max(0.0, Now() - sessionStartTime);
  double whole = std::floor(total);
  double rest = total - whole;
  // A rest of exactly 0.5 goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<float>(whole);
}

void PersistentDataManager::OnApplicationPause(bool paused) {
  if (paused) {
    // A second pause report must not count the paused time.
    if (!isTimerRunning) return;
    AddSessionTime();
    isTimerRunning = false;
  } else if (!isTimerRunning) {
    // A new session starts from now, which leaves the paused time out.
    StartTimer();
  }
}

void PersistentDataManager::OnApplicationQuit() {
  if (!isTimerRunning) return;  // paused: the time until the pause is already counted
  AddSessionTime();
  isTimerRunning = false;
}

void PersistentDataManager::SetStartupVersionFlags(Preferences& prefs) {
  prefs.SetString("currentVersion", currentVersion);
  for (const char* flag : {"1.0.1Done", "1.0.2Done", "1.0.3Done"}) {
    // A flag already set skips its step, so a later start does not empty the gameState preference
    // again. Fresh preferences go through all three steps.
    if (prefs.GetBool(flag, false)) continue;
    prefs.SetBool(flag, true);
    prefs.SetString("gameState", "empty");
    prefs.Save();
  }
}

}  // namespace sh
