#pragma once
// Mirrors the persistent record to the platform's cloud store.

namespace sh {

class CloudSaveManager {
 public:
  static CloudSaveManager& Instance();
  void SaveCloudState();
};

}  // namespace sh
