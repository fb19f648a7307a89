#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/storage/ObscuredFileStore.h"
#include "platform/storage/RecordWriter.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

class RecordWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sh-writer-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    store.SetDirectory(dir);
    store.SetKey("test key");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Read(const ObscuredFileStore& from) { return from.ReadAll("KeloSave").value_or("?"); }

  fs::path dir;
  ObscuredFileStore store;
};

TEST_F(RecordWriterTest, TheNewestOfManyQuickWritesLandsAndEveryOtherIsWrittenOrReplaced) {
  RecordWriter writer;
  constexpr int kWrites = 60;
  for (int i = 1; i <= kWrites; ++i)
    writer.Submit(store, "KeloSave", "{\"save\":" + std::to_string(i) + "}");
  writer.Flush();
  EXPECT_EQ(Read(store), "{\"save\":60}");
  EXPECT_EQ(writer.Failed(), 0u);
  EXPECT_GE(writer.Written(), 1u);
  EXPECT_EQ(writer.Written() + writer.Replaced(), static_cast<uint64_t>(kWrites));
  // The copy before the last one written is the backup, as with a write on the caller's thread.
  EXPECT_TRUE(store.ReadBackup("KeloSave").has_value() || writer.Written() == 1u);
  EXPECT_FALSE(fs::exists(dir / "KeloSave.tmp"));
}

TEST_F(RecordWriterTest, FolderAndKeyAreThoseOfTheMomentOfTheSubmit) {
  RecordWriter writer;
  writer.Submit(store, "KeloSave", "first");
  const fs::path other = dir / "other";
  store.SetDirectory(other);
  store.SetKey("another key");
  writer.Flush();
  EXPECT_FALSE(fs::exists(other / "KeloSave"));
  ObscuredFileStore original(dir);
  original.SetKey("test key");
  EXPECT_EQ(Read(original), "first");
}

TEST_F(RecordWriterTest, AFailedWriteIsCountedAndKeepsTheOldCopy) {
  RecordWriter writer;
  writer.Submit(store, "KeloSave", "kept");
  writer.Flush();
  // A folder that cannot be made: a plain file stands where it should be.
  std::ofstream(dir / "blocked") << "x";
  ObscuredFileStore blocked(dir / "blocked" / "inside");
  LogCapture quiet;
  writer.Submit(blocked, "KeloSave", "lost");
  writer.Flush();
  EXPECT_EQ(writer.Failed(), 1u);
  EXPECT_EQ(Read(store), "kept");
}

TEST_F(RecordWriterTest, GoingAwayFinishesTheWritesStillWaiting) {
  {
    RecordWriter writer;
    for (int i = 0; i < 5; ++i) writer.Submit(store, "KeloSave", "last " + std::to_string(i));
  }
  EXPECT_EQ(Read(store), "last 4");
}

}  // namespace
}  // namespace sh
