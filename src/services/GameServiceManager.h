#pragma once
// The platform's game services: sign-in, leaderboards and achievements.

#include <string>

namespace sh {

class GameServiceManager {
 public:
  static GameServiceManager& Instance();
  // Reports a score to a leaderboard ("scoreNormal", "scoreExpert", "scoreOdyssee").
  void SubmitScore(long long score, const std::string& board);
  long long LastSubmitted(const std::string& board) const;

 private:
  std::string lastBoard_;
  long long lastScore_ = 0;
};

}  // namespace sh
