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

  void SubmitScore(int64_t score, const std::string& leaderboardId, bool isSyncData = false);
  void SynchHighscores();
  void ReportAchievementsCompleted();
  void GetTopScoresForLeaderboard(const std::string& leaderboardId,
                                  std::function<void(std::vector<LeaderboardScore>)> callback);
  // The platform's achievements screen.
  void ShowAchievements();

  // Keeps a score for a later report; one entry per leaderboard, the larger value stays.
  void SaveSyncData(int64_t value, const std::string& leaderboardId);
  // The value waiting for `leaderboardId`, if any.
  std::optional<int64_t> PendingScore(const std::string& leaderboardId) const;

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
