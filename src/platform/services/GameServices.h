#pragma once
// The platform's game services: sign-in, leaderboards and achievements. Every completion and
// event runs on the game thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sh {

struct ServiceError {
  std::string description;
  int code = 0;
};

enum class AuthStatus { notAuthenticated, authenticating, authenticated };
const char* AuthStatusName(AuthStatus status);

struct AuthStatusChange {
  AuthStatus status = AuthStatus::notAuthenticated;
  std::string localPlayer;  // the signed-in player's name
  std::optional<ServiceError> error;
};

struct ServiceAchievement {
  std::string Id;
  double percentCompleted = 0.0;
};

struct LeaderboardScore {
  int64_t Value = 0;
  int Rank = 0;
  std::string Alias;
  bool isLocalPlayer = false;  // the signed-in player's own row
};

using Completion = std::function<void(bool success, const std::optional<ServiceError>& error)>;

class Leaderboard {
 public:
  enum class PlayerScope { Global, FriendsOnly };
  enum class TimeScope { Today, Week, AllTime };
  using ScoresCallback = std::function<void(const std::vector<LeaderboardScore>& scores,
                                            const std::optional<ServiceError>& error)>;

  virtual ~Leaderboard() = default;
  std::string id;
  int LoadScoresQuerySize = 25;
  PlayerScope playerScope = PlayerScope::Global;
  TimeScope timeScope = TimeScope::AllTime;

  // The top scores in rank order; the signed-in player's own row is marked, and added after them
  // with its rank when it ranks lower.
  virtual void LoadTopScores(ScoresCallback done) = 0;
};

class GameServices {
 public:
  using AchievementsCallback = std::function<void(const std::vector<ServiceAchievement>&,
                                                  const std::optional<ServiceError>& error)>;

  virtual ~GameServices() = default;

  std::function<void(const AuthStatusChange&)> onAuthStatusChange;
  // Draws the achievements screen; the game provides it, ShowAchievements calls it with what
  // the service knows the player has earned.
  std::function<void(const std::vector<ServiceAchievement>&)> presentAchievements;

  virtual bool IsAvailable() const = 0;
  virtual bool IsAuthenticated() const = 0;
  // Ends with one auth-status change (authenticated, or an error).
  virtual void Authenticate() = 0;
  virtual void Signout() = 0;

  // `replay`: the run's replay, which lets the service check the score (may be empty).
  virtual void ReportScore(const std::string& leaderboardId, int64_t value,
                           const std::string& replay, Completion done) = 0;
  virtual void LoadAchievements(AchievementsCallback done) = 0;
  virtual void ReportAchievementProgress(const std::string& id, double percent,
                                         Completion done) = 0;
  virtual std::unique_ptr<Leaderboard> CreateLeaderboard(const std::string& id) = 0;
  // The platform's own achievements screen.
  virtual void ShowAchievements() = 0;
};

}  // namespace sh
