#pragma once
// The persistent record: results, statistics, achievements and saved boards.

#include <optional>
#include <string>
#include <vector>

namespace sh {

class PersistentDataManager {
 public:
  static PersistentDataManager& Instance();

  // The stored board of a mode, if any.
  std::optional<std::string> GetSaveGame(const std::string& mode) const;
  void RemoveSaveGame(const std::string& mode);
  // Achievements reported so far (by name).
  void CompleteAchievement(const std::string& achievement);
  const std::vector<std::string>& CompletedAchievements() const { return achievements_; }

 private:
  std::vector<std::string> achievements_;
};

}  // namespace sh
