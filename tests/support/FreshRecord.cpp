// Every test starts as a freshly opened game: no persistent record in memory, and any record
// file a test writes goes to a folder of its own, never the player's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/services/OnlineServices.h"
#include "services/CloudSaveManager.h"
#include "services/GameServiceManager.h"
#include "world/PersistentDataManager.h"
#include "world/SaveStateManager.h"

namespace sh::test {

namespace {
class FreshRecord : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    dir_ = std::filesystem::temp_directory_path() /
           ("shieldhook-record-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
    Forget();
    PersistentDataManager::Instance().store().SetDirectory(dir_);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    Forget();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  static void Forget() {
    PersistentDataManager& record = PersistentDataManager::Instance();
    record.SetBackgroundWrites(false);
    record.Reset();
    record.store().SetKey("");
    record.SetClock(nullptr);
    SaveStateManager::Instance().gameState = GameState{};
    SaveStateManager::Instance().saveJson = "empty";
    // No platform services unless a test installs its own.
    CloudSaveManager::Instance().Reset();
    GameServiceManager::Instance().Reset();
    OnlineServices::Instance().Clear();
  }

  std::filesystem::path dir_;
  int count_ = 0;
};

const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRecord);
  return true;
}();
}  // namespace

}  // namespace sh::test
