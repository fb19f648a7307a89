/*
 * Runs sign-in, score reports and achievement reports against the game services held by
 * OnlineServices, and works without them too. Subscribe hooks the manager to the service, and the
 * answers to a sign-in come back through OnAuthStatusChange. On success that handler sends the
 * waiting scores and the achievements the service lacks, then calls the login listeners. Scores go
 * through SubmitScore; when nobody is signed in or the report fails, SaveSyncData puts them in the
 * persistent record. The service pointer is fetched anew for each operation, because the installed
 * service can be replaced.
 */
#include "services/GameServiceManager.h"

#include <charconv>
#include <memory>
#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/OnlineServices.h"
#include "services/AchievementsPanelController.h"
#include "world/MenuWidgets.h"
#include "world/PersistentDataJson.h"
#include "world/PersistentDataManager.h"

namespace sh {

namespace {
// The whole text must be one integer that fits 64 bits: "-5" parses, while "", " 12", "+12" and an
// overflowing number give nothing.
std::optional<int64_t> ParseScore(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  int64_t value = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // For "12a" from_chars reads 12 without an error and stops at the letter, so the end position
  // has to be checked as well.
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// Earned here or known to the service: a report still on its way counts as earned.
void OpenAchievementsPanel(const std::vector<ServiceAchievement>& known) {
  // A set, because an achievement may be both known to the service and unlocked here.
  std::set<std::string> earned;
  for (const ServiceAchievement& a : known) earned.insert(a.Id);
  for (Unlocks::AchievementName name : PersistentDataManager::Instance().unlocks.achievements)
    earned.insert(std::string(Name(name)));
  AchievementsPanelController::Open(Engine::Instance(), earned);
}

void SavePrefs(const char* key, bool value) {
  Preferences& prefs = Engine::Instance().prefs;
  prefs.SetBool(key, value);
  prefs.Save();
}
}  // namespace

GameServiceManager& GameServiceManager::Instance() {
  // One manager per thread: listeners, subscription and isManualLogin set on one thread are not
  // seen on another. Callbacks that call Instance() get the manager of the thread they run on.
  static thread_local GameServiceManager instance;
  return instance;
}

GameServices* GameServiceManager::Services() const {
  return OnlineServices::Instance().games.get();
}

void GameServiceManager::AddLoginListener(const void* key, LoginListener listener) {
  // Keeps one listener per key; adding a key again replaces its listener and moves it to the end
  // of the calling order.
  RemoveLoginListener(key);
  loginListeners_.emplace_back(key, std::move(listener));
}

void GameServiceManager::RemoveLoginListener(const void* key) {
  std::erase_if(loginListeners_, [key](const auto& entry) { return entry.first == key; });
}

void GameServiceManager::Subscribe() {
  GameServices* services = Services();
  // Makes repeated calls harmless, so each entry point can call this first. A service installed
  // later has another address and is hooked on the next call.
  if (!services || services == subscribed_) return;
  services->onAuthStatusChange = [this](const AuthStatusChange& change) {
    OnAuthStatusChange(change);
  };
  services->presentAchievements = [](const std::vector<ServiceAchievement>& known) {
    OpenAchievementsPanel(known);
  };
  subscribed_ = services;
}

// Subscribes even when automatic sign-in is turned off, so a later sign-in by hand already has its
// handler.
void GameServiceManager::Start() {
  Subscribe();
  if (!Engine::Instance().prefs.GetBool("autoLoginIsDisabled", false)) AutoLogin();
}

void GameServiceManager::Reset() {
  // The old pointer is used only while it still equals the installed service, since a replaced one
  // may be destroyed. The auth handler is removed because it captures this manager;
  // presentAchievements captures nothing and can stay.
  if (subscribed_ && subscribed_ == Services()) subscribed_->onAuthStatusChange = nullptr;
  subscribed_ = nullptr;
  loginListeners_.clear();
  isManualLogin = false;
}

bool GameServiceManager::IsAuthenticated() const {
  GameServices* services = Services();
  return services && services->IsAuthenticated();
}

bool GameServiceManager::IsAvailable() const {
  GameServices* services = Services();
  return services && services->IsAvailable();
}

void GameServiceManager::AutoLogin() {
  Subscribe();
  // With the flag down, OnAuthStatusChange logs a failure without an alert, so a start without a
  // connection does not disturb the player.
  isManualLogin = false;
  GameServices* services = Services();
  const bool available = services && services->IsAvailable();
  Log::Info("Game Service auto login: {0}", available);
  if (available && !services->IsAuthenticated()) services->Authenticate();
}

void GameServiceManager::ManualLogin() {
  Subscribe();
  // Set before Authenticate, so that the handler sees it even if the answer comes during that
  // call; a failure then raises the alert.
  isManualLogin = true;
  GameServices* services = Services();
  const bool available = services && services->IsAvailable();
  Log::Info("Game Service manual login: {0}", available);
  if (available && !services->IsAuthenticated()) services->Authenticate();
}

// True means that a sign-out or sign-in was asked for, not that it has succeeded: the outcome of a
// sign-in arrives in OnAuthStatusChange.
bool GameServiceManager::ToggleLogin(bool manual) {
  GameServices* services = Services();
  if (!services || !services->IsAvailable()) return false;
  const bool authed = services->IsAuthenticated();
  Log::Info("Toggle Login with manual {0} is currently authed: {1}", manual, authed);
  if (authed) {
    services->Signout();
    // Remembers the player's choice, so Start does not sign in again on the next run. The next
    // successful sign-in sets it back to false.
    SavePrefs("autoLoginIsDisabled", true);
  } else {
    ManualLogin();
  }
  return true;
}

// An error ends the handling here: nothing is synchronised and the listeners are not called.
// Without an error the listeners run for any status, signed out included.
void GameServiceManager::OnAuthStatusChange(const AuthStatusChange& change) {
  if (change.error) {
    Log::Info("Failed login with error: {0}  {1}", change.error->description, change.error->code);
    if (!isManualLogin) return;
    if (AlertDialog* alert = OnlineServices::Instance().alert.get()) {
      AlertContent content;
      content.title = MenuText("error.authFailed");
      content.message = change.error->description + " - " + std::to_string(change.error->code);
      content.confirmText = MenuText("button.ok");
      content.onConfirm = [] {};
      alert->Show(std::move(content));
    }
    return;
  }
  Log::Info("Received auth status change event");
  Log::Info("Auth status: {0}", AuthStatusName(change.status));
  if (change.status == AuthStatus::authenticated) {
    Log::Info("Local player: {0}", change.localPlayer);
    Log::Info("sync highscore");
    SavePrefs("autoLoginIsDisabled", false);
    // Both calls come after the status is known to be authenticated; otherwise SubmitScore would
    // just store the scores again.
    SynchHighscores();
    ReportAchievementsCompleted();
  }
  Log::Info("update login status");
  // A listener may remove itself (a screen leaving).
  auto listeners = loginListeners_;
  // The walk is over the copy, so a listener added or removed meanwhile counts from the next
  // status change.
  for (auto& [key, listener] : listeners) listener();
}

// Starts empty on each thread, and SubmitScore then adds no replay of its own.
thread_local std::function<std::string()> GameServiceManager::runReplay;

void GameServiceManager::SubmitScore(int64_t score, const std::string& leaderboardId,
                                     bool isSyncData, std::string replay) {
  // A waiting score keeps what was stored with it, even an empty replay, because the run that just
  // ended is not the one that made it.
  if (!isSyncData && replay.empty() && runReplay) replay = runReplay();
  const bool authed = IsAuthenticated();
  Log::Info("Reporting score: {0} for leaderboard: {1} - player is auth: {2}", score, leaderboardId,
            authed);
  if (!authed) {
    SaveSyncData(score, leaderboardId, replay);
    return;
  }
  // Services() is not null here, as IsAuthenticated has just tested it. The callback holds its own
  // copies of score, board and replay, since the answer may come after the caller's strings are
  // gone.
  Services()->ReportScore(
      leaderboardId, score, replay,
      [score, leaderboardId, replay](bool success, const std::optional<ServiceError>&) {
        // A failed report goes into the waiting list with its replay, to be tried again after the
        // next sign-in.
        if (success)
          Log::Info("Score reported.");
        else
          GameServiceManager::Instance().SaveSyncData(score, leaderboardId, replay);
      });
}

// Merges the score into the waiting list and saves the record at once. With 500 waiting and 300
// coming in, the entry of 500 and its replay are kept; with 500 against 500 the new one takes its
// place.
void GameServiceManager::SaveSyncData(int64_t value, const std::string& leaderboardId,
                                      const std::string& replay) {
  PersistentDataManager& record = PersistentDataManager::Instance();
  std::vector<HighscoreSynchData>& pending = record.generalSaveData.highscoreSynchData;
  HighscoreSynchData entry;
  entry.leaderBoardType = leaderboardId;
  entry.score = std::to_string(value);
  // The replay travels with its score: it is what lets the service check it.
  if (!replay.empty()) entry.highscoreData = replay;
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    if (it->leaderBoardType != leaderboardId) continue;
    // Leaderboards rank larger values first: the better of the two waits.
    std::optional<int64_t> stored = ParseScore(it->score);
    // The better stored entry is copied out before erase destroys it. A stored score that cannot
    // be parsed loses to the new value.
    if (stored && *stored > value) entry = *it;
    pending.erase(it);
    // The loop has to stop, because erase has invalidated the iterator; with one entry per
    // leaderboard there is nothing further to find.
    break;
  }
  pending.push_back(std::move(entry));
  record.Save();
}

// An entry whose score cannot be parsed gives the same empty result as no entry at all.
std::optional<int64_t> GameServiceManager::PendingScore(const std::string& leaderboardId) const {
  for (const HighscoreSynchData& entry :
       PersistentDataManager::Instance().generalSaveData.highscoreSynchData)
    if (entry.leaderBoardType == leaderboardId) return ParseScore(entry.score);
  return std::nullopt;
}

// Empty both when nothing waits and when the waiting score has no replay.
std::string GameServiceManager::PendingReplay(const std::string& leaderboardId) const {
  for (const HighscoreSynchData& entry :
       PersistentDataManager::Instance().generalSaveData.highscoreSynchData)
    if (entry.leaderBoardType == leaderboardId) return entry.highscoreData.value_or("");
  return "";
}

void GameServiceManager::SynchHighscores() {
  // Copied: a failed report rewrites the list while it is walked.
  const std::vector<HighscoreSynchData> pending =
      PersistentDataManager::Instance().generalSaveData.highscoreSynchData;
  for (const HighscoreSynchData& entry : pending) {
    std::optional<int64_t> value = ParseScore(entry.score);
    // Unreadable entries are passed over one by one, so a damaged one does not hold up the rest.
    if (!value || !entry.leaderBoardType) {
      Log::Warning("Pending leaderboard entry is unreadable and is skipped");
      continue;
    }
    // An entry saved by an older version has no replay: it is sent without one.
    SubmitScore(*value, *entry.leaderBoardType, true, entry.highscoreData.value_or(""));
  }
}

// Asks the service for the achievements it has, then reports the local unlocks missing from that
// list. With A and B unlocked here and A known there, only B is sent.
void GameServiceManager::ReportAchievementsCompleted() {
  if (!IsAuthenticated()) return;
  Services()->LoadAchievements([](const std::vector<ServiceAchievement>& loaded,
                                  const std::optional<ServiceError>& error) {
    if (error) {
      Log::Info("Request to load achievements failed with error. Error: {0}", error->description);
      // Reporting everything again would report what the service already has.
      return;
    }
    // Looked up again, because the answer may come after the service was replaced or removed.
    GameServices* services = GameServiceManager::Instance().Services();
    if (!services) return;
    std::set<std::string> known;
    for (const ServiceAchievement& a : loaded) known.insert(a.Id);
    for (Unlocks::AchievementName name : PersistentDataManager::Instance().unlocks.achievements) {
      const std::string id(Name(name));
      if (known.count(id)) continue;
      services->ReportAchievementProgress(
          id, 100.0, [](bool success, const std::optional<ServiceError>& failure) {
            // The outcome is only logged. Nothing needs to be queued: the missing ones are worked
            // out again from the local unlocks after the next sign-in.
            if (success)
              Log::Info("Request to submit progress finished successfully.");
            else
              Log::Info("Request to submit progress failed with error. Error: {0}",
                        failure ? failure->description : std::string("unknown"));
          });
    }
  });
}

// The callback runs only when scores arrive, be it an empty list. With no service, no board or an
// error it is not called, so a caller must not wait for it.
void GameServiceManager::GetTopScoresForLeaderboard(
    const std::string& leaderboardId, std::function<void(std::vector<LeaderboardScore>)> callback) {
  GameServices* services = Services();
  if (!services) {
    Log::Info("No game services: the leaderboard {0} cannot load", leaderboardId);
    return;
  }
  std::shared_ptr<Leaderboard> board = services->CreateLeaderboard(leaderboardId);
  if (!board) return;
  board->LoadScoresQuerySize = 30;
  board->playerScope = Leaderboard::PlayerScope::Global;
  board->timeScope = Leaderboard::TimeScope::AllTime;
  // The board lives until its scores arrive.
  board->LoadTopScores([board, callback](const std::vector<LeaderboardScore>& scores,
                                         const std::optional<ServiceError>& error) {
    if (error) {
      Log::Info("{0}", error->description);
      return;
    }
    Log::Info("Scores loaded : {0}", scores.size());
    std::vector<LeaderboardScore> copy(scores.begin(), scores.end());
    if (callback) callback(std::move(copy));
  });
}

// Subscribes first, so that a service which hands its list to presentAchievements finds the game's
// panel there. Without a service the panel opens with the local unlocks alone.
void GameServiceManager::ShowAchievements() {
  Subscribe();
  if (GameServices* services = Services())
    services->ShowAchievements();
  else
    OpenAchievementsPanel({});
}

}  // namespace sh
