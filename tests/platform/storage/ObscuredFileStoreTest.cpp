/*
 * Exercises a save store on real files: a scrambled main copy, a .bak holding the write before it,
 * a .tmp used while writing and numbered .corrupt copies of what could not be read. The fixture
 * gives each test its own folder and a fixed key; tests then damage raw bytes, block a path or
 * change the key, and check what is returned, what lies on disk and what is logged. Every
 * successful write shifts the copies, so raw bytes needed for a later comparison have to be read
 * before the next write.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/ObscuredFileStore.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

// Binary and unformatted, so that no byte is changed or skipped. A missing file reads as an empty
// string.
std::string ReadRaw(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates first, so shorter bytes leave nothing of the old file behind, and closes on return,
// before the store looks at it.
void WriteRaw(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Appends to the name itself: KeloSave becomes KeloSave.bak, where the / operator would make a
// path inside KeloSave.
fs::path WithSuffix(fs::path p, const char* suffix) {
  p += suffix;
  return p;
}

// The two records differ in one digit, which is enough to tell which copy a read came from.
const std::string kFirst = R"({"generalSaveDataData":"{\"totalGamesPlayed\":1}"})";
const std::string kSecond = R"({"generalSaveDataData":"{\"totalGamesPlayed\":2}"})";

class ObscuredFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X characters, so it needs a buffer it may
    // change.
    std::string pattern = (fs::temp_directory_path() / "sh-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    store.SetDirectory(dir);
    store.SetKey("test key");
    file = store.Path("KeloSave");
    backup = WithSuffix(file, ".bak");
  }
  void TearDown() override {
    // A test may leave the folder read-only, which would stop the removal, so the rights come back
    // first. The error code overloads keep the clean-up from throwing.
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }

  // Two writes: the main copy holds kSecond and the backup kFirst.
  void WriteTwice() {
    ASSERT_TRUE(store.WriteAll("KeloSave", kFirst));
    ASSERT_TRUE(store.WriteAll("KeloSave", kSecond));
  }

  fs::path dir;
  fs::path file;
  fs::path backup;
  ObscuredFileStore store;
};

TEST_F(ObscuredFileStoreTest, WhatIsWrittenReadsBackByteForByte) {
  // The length is given because a plain literal would end at its first zero byte. The count of 12
  // includes the literal's closing zero, so the record also ends in one.
  const std::string binary("\0\x01\xff text \xc3\xa9", 12);
  // An empty record must come back as an empty string, which is not the same as nullopt for a
  // record that does not exist.
  for (const std::string& bytes : {kFirst, std::string(), binary}) {
    ASSERT_TRUE(store.WriteAll("KeloSave", bytes));
    EXPECT_TRUE(store.Exists("KeloSave"));
    EXPECT_EQ(store.ReadAll("KeloSave"), bytes);
  }
  EXPECT_EQ(file, dir / "KeloSave");
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".tmp")));
  EXPECT_FALSE(store.Exists("Other"));
  EXPECT_EQ(store.ReadAll("Other"), std::nullopt);
}

TEST_F(ObscuredFileStoreTest, FileOnDiskIsScrambledAndChangesWithEveryWrite) {
  ASSERT_TRUE(store.WriteAll("KeloSave", kFirst));
  const std::string once = ReadRaw(file);
  ASSERT_TRUE(store.WriteAll("KeloSave", kFirst));
  const std::string twice = ReadRaw(file);
  for (const std::string& raw : {once, twice}) {
    EXPECT_EQ(raw.find("generalSaveDataData"), std::string::npos);
    EXPECT_EQ(raw.find("totalGamesPlayed"), std::string::npos);
  }
  // Equal content still gives different bytes, so each write must mix in something new.
  EXPECT_NE(once, twice);
  // The second write keeps the first file as the backup byte for byte, without scrambling it
  // again.
  EXPECT_EQ(ReadRaw(backup), once);
}

// Each damage is applied to the main copy while the backup is good. Reading must fall back to the
// backup, and the next write must not let the damaged file replace it.
TEST_F(ObscuredFileStoreTest, DamagedMainCopyFallsBackToTheBackupAndIsMovedAsideNotOverIt) {
  struct Damage {
    const char* what;
    std::string (*apply)(std::string);
  };
  const std::vector<Damage> damages = {
      {"cut in half", [](std::string s) { return s.substr(0, s.size() / 2); }},
      {"cut inside the header", [](std::string s) { return s.substr(0, 9); }},
      {"cut to nothing", [](std::string) { return std::string(); }},
      {"one payload byte flipped",
       [](std::string s) {
         s.back() ^= 0x20;
         return s;
       }},
      {"one header byte flipped",
       [](std::string s) {
         s[33] ^= 0x01;
         return s;
       }},
      {"trailing bytes", [](std::string s) { return s + "xx"; }},
      {"plain garbage", [](std::string) { return std::string("{\"not\": scrambled}"); }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    WriteTwice();
    const std::string goodBackup = ReadRaw(backup);
    WriteRaw(file, damage.apply(ReadRaw(file)));
    const std::string damaged = ReadRaw(file);

    LogCapture log;
    EXPECT_EQ(store.ReadAll("KeloSave"), kFirst);
    EXPECT_TRUE(log.Contains("Save file " + file.string() + " cannot be used: "));
    EXPECT_TRUE(log.Contains("using its backup"));

    // An ordinary write turns the main copy into the backup. Here that would destroy the only good
    // record, so the damaged file goes to .corrupt and the backup stays as it was.
    ASSERT_TRUE(store.WriteAll("KeloSave", "third"));
    EXPECT_EQ(store.ReadAll("KeloSave"), "third");
    EXPECT_EQ(ReadRaw(backup), goodBackup);
    EXPECT_EQ(ReadRaw(WithSuffix(file, ".corrupt")), damaged);
    EXPECT_TRUE(log.Contains("kept as " + file.string() + ".corrupt"));
    // Clears the set-aside copy too, so the next round finds the plain .corrupt name free again.
    ASSERT_TRUE(store.Delete("KeloSave"));
  }
}

TEST_F(ObscuredFileStoreTest, WhyACopyCannotBeUsedReadsAsASentence) {
  // Scrambled directly, without a store, so that each case can choose its key and length.
  const std::string stored = ObscuredFileStore::Scramble(kFirst, "test key", 7);
  struct Case {
    std::string bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {stored + "xx", "2 bytes too long"},
      {stored.substr(0, stored.size() - 3), "truncated ("},
      {ObscuredFileStore::Scramble(kFirst, "other key", 7), "written with a different save key"},
      {"plain text", "not a save file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    WriteTwice();
    WriteRaw(file, c.bytes);
    LogCapture log;
    EXPECT_EQ(store.ReadAll("KeloSave"), kFirst);
    // The reason has to read on after "is", as in "is 2 bytes too long" for the two added
    // characters.
    EXPECT_TRUE(log.Contains("Save file " + file.string() + " is " + c.reason)) << c.reason;
    ASSERT_TRUE(store.Delete("KeloSave"));
  }
}

// With no second copy to turn to, the read gives nullopt and a reason. The damaged file stays
// where it is, because reading alone moves nothing.
TEST_F(ObscuredFileStoreTest, TruncatedFileWithoutBackupIsAnErrorNotACrash) {
  ASSERT_TRUE(store.WriteAll("KeloSave", kFirst));
  WriteRaw(file, ReadRaw(file).substr(0, 50));
  LogCapture log;
  std::string error;
  EXPECT_EQ(store.ReadAll("KeloSave", &error), std::nullopt);
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;
  EXPECT_TRUE(log.Contains("truncated"));
  EXPECT_TRUE(store.Exists("KeloSave"));
}

// To a store with another key both copies are unreadable, yet neither may be lost: its write moves
// the main copy aside and leaves the old backup in place.
TEST_F(ObscuredFileStoreTest, AnotherKeyReadsNothingAndItsWriteKeepsTheOldCopiesAside) {
  WriteTwice();
  const std::string oldMain = ReadRaw(file);
  const std::string oldBackup = ReadRaw(backup);

  ObscuredFileStore other(dir);
  other.SetKey("another key");
  LogCapture log;
  std::string error;
  EXPECT_EQ(other.ReadAll("KeloSave", &error), std::nullopt);
  EXPECT_NE(error.find("written with a different save key"), std::string::npos) << error;
  EXPECT_TRUE(log.Contains("written with a different save key"));

  ASSERT_TRUE(other.WriteAll("KeloSave", "new key"));
  EXPECT_EQ(other.ReadAll("KeloSave"), "new key");
  EXPECT_EQ(ReadRaw(backup), oldBackup);
  EXPECT_EQ(ReadRaw(WithSuffix(file, ".corrupt")), oldMain);
}

// One start with another key, then the normal key again: each start moves the copy it cannot
// read aside, and neither lands on the other. Only the newest few copies are kept.
TEST_F(ObscuredFileStoreTest, CopiesMovedAsideAreNumberedNeverOverwrittenAndTheNewestKept) {
  WriteTwice();
  const std::string good = ReadRaw(file);
  ObscuredFileStore other(dir);
  other.SetKey("another key");
  ASSERT_TRUE(other.WriteAll("KeloSave", "other key"));
  const std::string otherCopy = ReadRaw(file);
  // The normal key cannot read what the other store wrote, so this write sets that file aside
  // under the next number.
  ASSERT_TRUE(store.WriteAll("KeloSave", "back to normal"));
  EXPECT_EQ(ReadRaw(WithSuffix(file, ".corrupt")), good);
  EXPECT_EQ(ReadRaw(WithSuffix(file, ".corrupt.1")), otherCopy);
  EXPECT_EQ(store.ReadAll("KeloSave"), "back to normal");

  std::vector<std::string> damaged;
  for (int i = 0; i < 8; ++i) {
    WriteRaw(file, "damaged " + std::to_string(i));
    damaged.push_back(ReadRaw(file));
    LogCapture log;
    ASSERT_TRUE(store.WriteAll("KeloSave", "next"));
    // The names .corrupt and .corrupt.1 are taken, so the rounds go from .corrupt.2 for i = 0 to
    // .corrupt.9 for i = 7.
    EXPECT_TRUE(log.Contains("kept as " + file.string() + ".corrupt." + std::to_string(i + 2)));
  }
  // Ten copies made, the newest five kept under the numbers they were given.
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".corrupt")));
  for (int n = 1; n <= 4; ++n)
    EXPECT_FALSE(fs::exists(WithSuffix(file, (".corrupt." + std::to_string(n)).c_str())));
  // The five survivors are numbers 5 to 9, made in rounds 3 to 7. Keeping the numbers unchanged
  // means a name that was logged never comes to stand for another copy.
  for (int i = 3; i < 8; ++i)
    EXPECT_EQ(ReadRaw(WithSuffix(file, (".corrupt." + std::to_string(i + 2)).c_str())), damaged[i]);

  // A copy set aside by its reader takes the next number too.
  ASSERT_TRUE(store.WriteAll("KeloSave", "unusable to its reader"));
  // The number follows the highest one in use, although lower ones have become free.
  EXPECT_EQ(store.SetAside("KeloSave", ObscuredFileStore::Copy::main),
            WithSuffix(file, ".corrupt.10"));
  EXPECT_FALSE(fs::exists(file));
  // The write above had moved the previous record, "next", into the backup.
  EXPECT_EQ(store.ReadAll("KeloSave"), "next") << "the backup is untouched";
  ASSERT_TRUE(store.Delete("KeloSave"));
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ObscuredFileStoreTest, KeyComesFromTheSetterElseTheEnvironmentElseTheDefault) {
  const char* saved = std::getenv(ObscuredFileStore::kKeyVariable);
  // Copied into a string, because the pointer from getenv may no longer hold once the environment
  // changes.
  const std::optional<std::string> old = saved ? std::optional<std::string>(saved) : std::nullopt;
  ObscuredFileStore plain(dir);
  ::unsetenv(ObscuredFileStore::kKeyVariable);
  EXPECT_EQ(plain.Key(), ObscuredFileStore::kDefaultKey);
  ::setenv(ObscuredFileStore::kKeyVariable, "from the environment", 1);
  // The same object sees the new value, so the variable is looked up when the key is asked for and
  // not when the store is built.
  EXPECT_EQ(plain.Key(), "from the environment");
  // The variable is still set at this point, which shows that the setter wins over it.
  plain.SetKey("set");
  EXPECT_EQ(plain.Key(), "set");
  // The environment belongs to the whole process, so later tests must find it as it was.
  if (old)
    ::setenv(ObscuredFileStore::kKeyVariable, old->c_str(), 1);
  else
    ::unsetenv(ObscuredFileStore::kKeyVariable);
}

// A full disk or a blocked path fails the write at any of its steps; both old copies stay.
TEST_F(ObscuredFileStoreTest, FailedWriteReportsFailureAndKeepsBothOldCopies) {
  for (const char* blocked : {".tmp", ".bak.tmp"}) {
    SCOPED_TRACE(blocked);
    WriteTwice();
    const std::string main = ReadRaw(file);
    const std::string old = ReadRaw(backup);
    // A folder with something in it, standing at the temporary name, cannot be opened as a file or
    // removed by a plain delete. The first name blocks the new main copy, the second the new
    // backup.
    fs::create_directories(WithSuffix(file, blocked) / "inside");

    LogCapture log;
    std::string error;
    EXPECT_FALSE(store.WriteAll("KeloSave", "lost", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(log.Contains("Save file " + file.string() + " could not be written: "));
    EXPECT_EQ(ReadRaw(file), main);
    EXPECT_EQ(ReadRaw(backup), old);
    EXPECT_EQ(store.ReadAll("KeloSave"), kSecond);

    fs::remove_all(WithSuffix(file, blocked));
    ASSERT_TRUE(store.Delete("KeloSave"));
  }
}

TEST_F(ObscuredFileStoreTest, WriteIntoAReadOnlyFolderFailsAndKeepsTheOldCopies) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  WriteTwice();
  // Without the write right on the folder its files can still be opened, but none can be created,
  // renamed or removed in it.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(store.WriteAll("KeloSave", "lost"));
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(store.ReadAll("KeloSave"), kSecond);
  EXPECT_EQ(store.ReadBackup("KeloSave"), kFirst);
}

TEST_F(ObscuredFileStoreTest, WriteInterruptedBeforeTheRenameLeavesTheOldRecordReadable) {
  ASSERT_TRUE(store.WriteAll("KeloSave", kFirst));
  // What a crash between the temp file and the rename leaves behind.
  const std::string next = ObscuredFileStore::Scramble(kSecond, "test key", 7);
  // Half a record, as if the process had stopped while writing it. Reads must ignore it, and the
  // next write must replace it rather than fail on it.
  WriteRaw(WithSuffix(file, ".tmp"), next.substr(0, next.size() / 2));

  EXPECT_EQ(store.ReadAll("KeloSave"), kFirst);
  ASSERT_TRUE(store.WriteAll("KeloSave", kSecond));
  EXPECT_EQ(store.ReadAll("KeloSave"), kSecond);
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".tmp")));
}

TEST_F(ObscuredFileStoreTest, DeleteRemovesTheFileAndEverythingKeptBesideIt) {
  WriteTwice();
  WriteRaw(WithSuffix(file, ".corrupt"), "old");
  WriteRaw(WithSuffix(file, ".corrupt.3"), "older");
  // The ending is not a number, so this is no name the store gives out, and Delete has to leave it
  // alone.
  WriteRaw(dir / "KeloSave.corrupt.x", "not ours");
  EXPECT_TRUE(store.Delete("KeloSave"));
  EXPECT_TRUE(fs::exists(dir / "KeloSave.corrupt.x"));
  fs::remove(dir / "KeloSave.corrupt.x");
  EXPECT_FALSE(store.Exists("KeloSave"));
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_TRUE(store.Delete("KeloSave"));  // nothing left to delete is no failure
}

}  // namespace
}  // namespace sh
