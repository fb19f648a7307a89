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
  // Signs in, or out when signed in; `userAsked` when a player pressed for it. False when
  // no game service can be reached.
  bool ToggleLogin(bool userAsked);
  bool IsSignedIn() const { return signedIn_; }
  // A sign-in service is there to ask.
  bool IsAvailable() const { return false; }

 private:
  std::string lastBoard_;
  long long lastScore_ = 0;
  bool signedIn_ = false;
};

}  // namespace sh
