#include "services/CloudSaveManager.h"

namespace sh {

CloudSaveManager& CloudSaveManager::Instance() {
  static CloudSaveManager instance;
  return instance;
}

// No cloud store is connected in this build.
void CloudSaveManager::SaveCloudState() {}

}  // namespace sh
