#include "services/GameServiceManager.h"

#include "platform/Log.h"

namespace sh {

GameServiceManager& GameServiceManager::Instance() {
  static GameServiceManager instance;
  return instance;
}

// No platform service is connected in this build: the score is logged and kept.
void GameServiceManager::SubmitScore(long long score, const std::string& board) {
  Log::Info("Score {0} for {1}", score, board);
  lastBoard_ = board;
  lastScore_ = score;
}

long long GameServiceManager::LastSubmitted(const std::string& board) const {
  return board == lastBoard_ ? lastScore_ : 0;
}

bool GameServiceManager::ToggleLogin(bool userAsked) {
  (void)userAsked;
  Log::Warning("Game-service sign-in is not available in this build");
  return false;
}

}  // namespace sh
