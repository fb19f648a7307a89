#include "world/PersistentDataManager.h"

#include "platform/Log.h"

namespace sh {

PersistentDataManager& PersistentDataManager::Instance() {
  static PersistentDataManager instance;
  return instance;
}

std::optional<std::string> PersistentDataManager::GetSaveGame(const std::string& /*mode*/) const {
  return std::nullopt;
}

void PersistentDataManager::RemoveSaveGame(const std::string& /*mode*/) {}

void PersistentDataManager::CompleteAchievement(const std::string& achievement) {
  Log::Info("Achievement completed: {0}", achievement);
  achievements_.push_back(achievement);
}

}  // namespace sh
