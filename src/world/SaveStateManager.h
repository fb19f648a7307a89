#pragma once
// Saves the board of a run in progress into the persistent record.

#include <string>

namespace sh {

class SaveStateManager {
 public:
  static SaveStateManager& Instance();

  // The text of the last saved board.
  std::string saveJson;

  void SaveGameState();
  void DeleteGameState();
};

}  // namespace sh
