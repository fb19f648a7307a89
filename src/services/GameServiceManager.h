#pragma once
// Connects the game to the platform's game services: sign-in, leaderboards and achievements.
// Everything is recorded locally first; a score that cannot be reported waits in the record
// and is reported again after the next sign-in.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/GameServices.h"

namespace sh {

class GameServiceManager {
 public:
  static GameServiceManager& Instance();

  // Raised after every error-free auth-status change. Listeners by key, so a screen can leave.
  using LoginListener = std::function<void()>;
  void AddLoginListener(const void* key, LoginListener listener);
  void RemoveLoginListener(const void* key);

  bool isManualLogin = false;

  // Subscribes to the installed game services and signs in unless "autoLoginIsDisabled".
  void Start();
  void AutoLogin();
  void ManualLogin();
  // Signs out when signed in, else signs in; false when no game service is there to ask.
  bool ToggleLogin(bool isManualLogin);
  bool IsAuthenticated() const;
  bool IsSignedIn() const { return IsAuthenticated(); }
  bool IsAvailable() const;

  // The replay of the run that just ended, as text; set by the program that records runs (this
  // layer cannot see the recorder). Empty when there is none. The game thread's own: a board
  // played on another thread (a replay looked through) never reads the window's run.
  static thread_local std::function<std::string()> runReplay;

  // Reports `score` with `replay`, the run that made it, so the service can check it; a new
  // score (not `isSyncData`) takes the replay of the run that just ended.
  void SubmitScore(int64_t score, const std::string& leaderboardId, bool isSyncData = false,
                   std::string replay = {});
  void SynchHighscores();
  void ReportAchievementsCompleted();
  void GetTopScoresForLeaderboard(const std::string& leaderboardId,
                                  std::function<void(std::vector<LeaderboardScore>)> callback);
  // The platform's achievements screen.
  void ShowAchievements();

  // Keeps a score and its replay for a later report; one entry per leaderboard, the larger value
  // stays, with its own replay.
  void SaveSyncData(int64_t value, const std::string& leaderboardId,
                    const std::string& replay = {});
  // The value waiting for `leaderboardId`, if any, and the replay kept with it.
  std::optional<int64_t> PendingScore(const std::string& leaderboardId) const;
  std::string PendingReplay(const std::string& leaderboardId) const;

  void OnAuthStatusChange(const AuthStatusChange& change);
  void Reset();

 private:
  GameServiceManager() = default;
  GameServices* Services() const;
  void Subscribe();

  std::vector<std::pair<const void*, LoginListener>> loginListeners_;
  GameServices* subscribed_ = nullptr;
};

}  // namespace sh
