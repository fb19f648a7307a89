/*
 * Checks a writer that takes records and plain files from the caller and puts them on disk from a
 * thread of its own. A newer write to the same target may replace one still waiting, so the tests
 * check the last content and the sum of the counters, not how many writes landed. Flush waits for
 * the pending work and has to come before a look at the disk, unless the writer's destruction does
 * the waiting.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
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
  // A missing or unreadable record becomes a question mark, which no test writes, so it shows up
  // as a plain mismatch.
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
  // How many writes land depends on timing. Only the sum is fixed: if 12 were written, 48 must
  // have been replaced.
  EXPECT_EQ(writer.Written() + writer.Replaced(), static_cast<uint64_t>(kWrites));
  // The copy before the last one written is the backup, as with a write on the caller's thread.
  EXPECT_TRUE(store.ReadBackup("KeloSave").has_value() || writer.Written() == 1u);
  EXPECT_FALSE(fs::exists(dir / "KeloSave.tmp"));
}

TEST_F(RecordWriterTest, FolderAndKeyAreThoseOfTheMomentOfTheSubmit) {
  RecordWriter writer;
  writer.Submit(store, "KeloSave", "first");
  const fs::path other = dir / "other";
  // The first write may still be waiting when the folder and key change. It must land in the old
  // folder under the old key all the same.
  store.SetDirectory(other);
  store.SetKey("another key");
  writer.Flush();
  EXPECT_FALSE(fs::exists(other / "KeloSave"));
  // The shared store now points elsewhere, so a second one with the first folder and key reads the
  // record back.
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

// There is no flush here: leaving the scope destroys the writer, which must finish its waiting
// work first.
TEST_F(RecordWriterTest, GoingAwayFinishesTheWritesStillWaiting) {
  {
    RecordWriter writer;
    for (int i = 0; i < 5; ++i) writer.Submit(store, "KeloSave", "last " + std::to_string(i));
  }
  EXPECT_EQ(Read(store), "last 4");
}

// The replays: plain files whose text is made on the writer thread from what was handed over.
TEST_F(RecordWriterTest, PlainFilesAreMadeAndWrittenOnTheWriterThreadNewestFirst) {
  RecordWriter writer;
  const fs::path file = dir / "replays" / "run.json";
  // Atomic because the closures that touch it may run on another thread. They hold it by
  // reference, so the flush below must finish them before it goes out of scope.
  std::atomic<int> madeHere{0};
  const std::thread::id caller = std::this_thread::get_id();
  for (int i = 1; i <= 30; ++i)
    writer.SubmitFile(file, [i, caller, &madeHere] {
      if (std::this_thread::get_id() == caller) ++madeHere;
      return "{\"actions\":" + std::to_string(i) + "}";
    });
  writer.Flush();
  int err = 0;
  EXPECT_EQ(ReadWholeFile(file, err, 1u << 20).value_or("?"), "{\"actions\":30}");
  EXPECT_EQ(madeHere.load(), 0) << "a text was made on the caller's thread";
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  EXPECT_FALSE(writer.TakeFailure(file).has_value());

  // A folder that cannot be made: the failure is told once, and the old file is kept.
  std::ofstream(dir / "blocked") << "x";
  const fs::path lost = dir / "blocked" / "run.json";
  // Making the text succeeds; it is the write that fails, because a plain file stands where the
  // folder should be.
  writer.SubmitFile(lost, [] { return std::string("lost"); });
  writer.Flush();
  EXPECT_EQ(writer.Failed(), 1u);
  // Taking a failure also clears it, so the second call finds nothing.
  EXPECT_TRUE(writer.TakeFailure(lost).has_value());
  EXPECT_FALSE(writer.TakeFailure(lost).has_value()) << "told twice";
}

}  // namespace
}  // namespace sh
