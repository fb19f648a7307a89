#pragma once
// The game services on the score server: sign-in with the player's user id and alias, the
// leaderboards scoreNormal/scoreExpert/scoreOdyssee and the achievements.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/GameServices.h"
#include "platform/services/ServerAccount.h"

namespace sh {

class ServerGameServices : public GameServices {
 public:
  explicit ServerGameServices(std::shared_ptr<ServerAccount> account);

  bool IsAvailable() const override;
  bool IsAuthenticated() const override { return authenticated_; }
  void Authenticate() override;
  void Signout() override;

  void ReportScore(const std::string& leaderboardId, int64_t value, const std::string& replay,
                   Completion done) override;
  void LoadAchievements(AchievementsCallback done) override;
  void ReportAchievementProgress(const std::string& id, double percent, Completion done) override;
  std::unique_ptr<Leaderboard> CreateLeaderboard(const std::string& id) override;
  void ShowAchievements() override;

  const std::string& Alias() const { return alias_; }

 private:
  void Raise(const AuthStatusChange& change);

  std::shared_ptr<ServerAccount> account_;
  bool authenticated_ = false;
  bool authenticating_ = false;
  std::string alias_;
};

// A leaderboard answer as rows (at most `most` of the top), the player's own marked, or added
// after the top when it ranks lower; nullopt when the answer is unreadable.
std::optional<std::vector<LeaderboardScore>> LeaderboardScoresOf(const std::string& body, int most);

// The server's error answer as the services report it.
ServiceError ErrorOf(const WebResponse& response);

}  // namespace sh
