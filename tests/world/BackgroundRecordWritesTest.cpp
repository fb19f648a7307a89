// The window hands the record's bytes to a writer thread: what lands on disk, and when the game
// waits for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

class BackgroundRecordWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record.Init();
    record.SetBackgroundWrites(true);
  }
  void Reopen() {
    record.Reset();
    record.Init();
  }

  Engine engine;
  PersistentDataManager& record = PersistentDataManager::Instance();
};

TEST_F(BackgroundRecordWritesTest, TheLastRecordSavedIsTheOneOnDiskOnceFlushed) {
  std::string last;
  for (int turn = 1; turn <= 20; ++turn) {
    record.SaveGameState("board " + std::to_string(turn), "normal");
    last = record.Save().value_or("");
  }
  record.FlushWrites();
  EXPECT_EQ(record.GetSaveFileJson(), last);
  EXPECT_EQ(engine.prefs.GetString("saveFilePath", ""),
            record.store().Path(PersistentDataManager::saveFileName).string());
  Reopen();
  EXPECT_EQ(record.GetSaveGame("normal"), "board 20");
}

TEST_F(BackgroundRecordWritesTest, ReadersAndResetsWaitForTheWritesUnderWay) {
  record.SaveGameState("board", "normal");
  // A reopen reads the file: it must see the write handed over just before.
  Reopen();
  EXPECT_EQ(record.GetSaveGame("normal"), "board");
  record.SetBackgroundWrites(true);
  record.SaveGameState("board 2", "normal");
  record.ResetProgress();
  record.FlushWrites();
  // The write still on its way must not bring the forgotten progress back.
  EXPECT_FALSE(record.store().Exists(PersistentDataManager::saveFileName));
}

}  // namespace
}  // namespace sh
