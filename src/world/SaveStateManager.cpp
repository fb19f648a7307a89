#include "world/SaveStateManager.h"

namespace sh {

SaveStateManager& SaveStateManager::Instance() {
  static SaveStateManager instance;
  return instance;
}

// Saved boards arrive with the persistent record; until then nothing is stored.
void SaveStateManager::SaveGameState() {}
void SaveStateManager::DeleteGameState() { saveJson.clear(); }

}  // namespace sh
