/*
 * Checks a key-value store that lives in one JSON file, and the lookup of the folder that file
 * belongs in. Most tests set values through one store, save, and read them back through a second
 * store built on the same path, so that the checked values come from disk. Damaged files are
 * written as raw text first and then opened, with a log capture started before the store because
 * the constructor already reads the file. The last test drives the folder lookup through
 * environment variables and a process-wide override, both of which have to be put back afterwards.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Preferences.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps each byte as stored, so results can be compared with exact text. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream closes when the function returns, so a store built
// on the next line sees the whole text; zero bytes inside the string are written too.
void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Appends to the file name itself, where the / operator would start a new path component:
// preferences.json with .corrupt becomes preferences.json.corrupt. The path is taken by value, so
// the caller's stays as it was.
fs::path WithSuffix(fs::path p, const char* suffix) {
  p += suffix;
  return p;
}

// Gives each test a fresh folder of its own, so files left by one test, such as set-aside copies,
// cannot change the names or contents another one expects.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and the
    // string holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "sh-prefs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir / "preferences.json";
  }
  void TearDown() override {
    // The error code overloads keep a failed cleanup from throwing out of the teardown.
    std::error_code ec;
    // Tests may leave folders read-only; give them back so they can be removed.
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
      if (e.is_directory()) fs::permissions(e.path(), fs::perms::owner_all, ec);
    // The recursive walk visits what is inside the folder but not the folder itself, which one
    // test makes read-only; without this call its entries could not be deleted.
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }

  Engine engine;
  fs::path dir;
  // Only the path is set up. Nothing creates the file, so a test starts with a missing one unless
  // it writes it.
  fs::path file;
};

TEST_F(PreferencesTest, EveryTypeSurvivesARoundTripThroughTheFile) {
  {
    // The inner scope destroys this store before the second one opens the file, so no value can be
    // carried over in memory.
    Preferences prefs(file);
    prefs.SetString("gameMode", "expert");
    prefs.SetString("empty", "");
    // Quotes, a backslash, a newline and two-byte UTF-8 characters need correct escaping both
    // ways. A hex escape runs on while hex digits follow; here the letter t and the backslashes
    // end them.
    prefs.SetString("quoted", "say \"hi\"\\ \xC3\xA9t\xC3\xA9\n");
    prefs.SetInt("odyseeLevel", 3);
    prefs.SetInt("min", std::numeric_limits<int>::min());
    prefs.SetInt("max", std::numeric_limits<int>::max());
    prefs.SetFloat("volume", 0.1f);
    prefs.SetFloat("whole", 3.0f);
    // The smallest positive float would turn into zero with any loss of precision. The two values
    // after it, infinity and NaN, have no number literal in JSON, so they need a form of their own
    // in the file.
    prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    prefs.SetFloat("inf", -std::numeric_limits<float>::infinity());
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    prefs.SetBool("muted", true);
    prefs.SetBool("tutorialDone", false);
    ASSERT_TRUE(prefs.Save());
  }
  Preferences back(file);
  EXPECT_EQ(back.GetString("gameMode"), "expert");
  // The default differs from the stored value, so an empty string that was saved can be told from
  // a key that is missing.
  EXPECT_EQ(back.GetString("empty", "x"), "");
  EXPECT_EQ(back.GetString("quoted"), "say \"hi\"\\ \xC3\xA9t\xC3\xA9\n");
  EXPECT_EQ(back.GetInt("odyseeLevel"), 3);
  EXPECT_EQ(back.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(back.GetInt("max"), std::numeric_limits<int>::max());
  // Compared exactly, not within a tolerance: the text in the file must carry enough digits to
  // give back the very same float.
  EXPECT_EQ(back.GetFloat("volume"), 0.1f);
  EXPECT_EQ(back.GetFloat("whole"), 3.0f);
  EXPECT_EQ(back.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(back.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  // NaN is unequal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(back.GetFloat("nan")));
  EXPECT_TRUE(back.GetBool("muted"));
  // With true as the default, false can only come from the file.
  EXPECT_FALSE(back.GetBool("tutorialDone", true));
  // A float that happens to be whole is still a float, not an int.
  EXPECT_EQ(back.GetInt("whole", -1), -1);
}

// Pins the exact text: no spaces, one tag letter per type, and keys in alphabetical order. The
// muted key is set last but stands second.
TEST_F(PreferencesTest, FileIsCompactJsonWithTaggedValues) {
  Preferences prefs(file);
  prefs.SetString("gameMode", "normal");
  prefs.SetInt("odyseeLevel", 3);
  prefs.SetBool("muted", false);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(ReadText(file),
            R"({"gameMode":{"s":"normal"},"muted":{"b":false},"odyseeLevel":{"i":3}})");
}

// Each key is named after the type it holds, and each getter is tried on the four keys that do not
// fit it. The stored values all amount to one, so a getter that converted between types would
// return something other than its fallback.
TEST_F(PreferencesTest, GettersFallBackOnMissingKeysAndOtherTypes) {
  Preferences prefs(file);
  prefs.SetString("s", "1");
  prefs.SetInt("i", 1);
  prefs.SetFloat("f", 1.0f);
  prefs.SetBool("b", true);
  ASSERT_TRUE(prefs.Save());
  Preferences back(file);
  for (const char* key : {"s", "i", "f", "b", "missing"}) {
    SCOPED_TRACE(key);
    std::string k = key;
    if (k != "s") {
      EXPECT_EQ(back.GetString(k, "fallback"), "fallback");
    }
    if (k != "i") {
      EXPECT_EQ(back.GetInt(k, -7), -7);
    }
    if (k != "f") {
      EXPECT_EQ(back.GetFloat(k, -7.5f), -7.5f);
    }
    if (k != "b") {
      // The fallback is false because a converting getter would turn the stored ones into true.
      EXPECT_FALSE(back.GetBool(k, false));
    }
    // Presence does not depend on the type: a key counts as held even where a getter of another
    // type returns its fallback.
    EXPECT_EQ(back.HasKey(k), k != "missing");
  }
}

TEST_F(PreferencesTest, SettingAnotherTypeReplacesTheValue) {
  Preferences prefs;
  prefs.SetInt("level", 4);
  prefs.SetString("level", "four");
  // The string displaced the int, so the int getter returns -1, not the earlier 4.
  EXPECT_EQ(prefs.GetInt("level", -1), -1);
  EXPECT_EQ(prefs.GetString("level"), "four");
}

// The volumes and the pause menu's switches share "sound" and "music".
TEST_F(PreferencesTest, AFloatAndABoolShareAKeyAndSurviveTheFile) {
  {
    Preferences prefs(file);
    // The bool goes in first for one key and the float first for the other, so neither order of
    // setting may drop the half already there.
    prefs.SetBool("sound", true);
    prefs.SetFloat("sound", 0.25f);
    prefs.SetFloat("music", 0.75f);
    prefs.SetBool("music", false);
    ASSERT_TRUE(prefs.Save());
    // Both halves sit under one key as two tags. The fractions 0.25 and 0.75 are exact in binary,
    // which keeps their text short and predictable.
    EXPECT_EQ(ReadText(file), R"({"music":{"b":false,"f":0.75},"sound":{"b":true,"f":0.25}})");
  }
  Preferences back(file);
  EXPECT_TRUE(back.GetBool("sound", false));
  EXPECT_EQ(back.GetFloat("sound"), 0.25f);
  EXPECT_FALSE(back.GetBool("music", true));
  EXPECT_EQ(back.GetFloat("music"), 0.75f);
  // A string or an int still takes the whole key.
  back.SetString("sound", "loud");
  // The string removed the float half as well, so the default comes back and not 0.25.
  EXPECT_EQ(back.GetFloat("sound", -1.0f), -1.0f);
  EXPECT_TRUE(back.GetBool("sound", true));
  EXPECT_EQ(back.GetString("sound"), "loud");
  // The same rule in the other direction: a float shares its key with a bool only, so it pushes
  // the string out.
  back.SetFloat("sound", 0.5f);
  EXPECT_EQ(back.GetString("sound", "none"), "none");
}

TEST_F(PreferencesTest, ReadingAnotherTypeIsLoggedOnceAndGivesTheDefault) {
  // Written by hand so that the file itself holds the wrong types: a string where a bool is asked
  // for, and an int where a float is.
  WriteText(file, R"({"hideDangerTiles":{"s":"yes"},"sound":{"i":3}})");
  LogCapture log;
  Preferences prefs(file);
  // Three rounds read each key three times, yet the counts below allow one line per key, so a
  // value read over and over cannot flood the log.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(prefs.GetBool("hideDangerTiles", false));
    EXPECT_EQ(prefs.GetFloat("sound", 0.5f), 0.5f);
  }
  EXPECT_EQ(log.Count("Preference hideDangerTiles holds no bool value; its default is used"), 1u);
  EXPECT_EQ(log.Count("Preference sound holds no float value; its default is used"), 1u);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllReachTheFile) {
  Preferences prefs(file);
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  prefs.SetInt("c", 3);
  prefs.DeleteKey("b");
  // Deleting a key that was never set must be harmless; the save below still has to succeed.
  prefs.DeleteKey("never-set");
  EXPECT_FALSE(prefs.HasKey("b"));
  ASSERT_TRUE(prefs.Save());
  {
    // The check above saw only the memory of the first store. A fresh store shows that the
    // deletion reached the disk and left the neighbours alone.
    Preferences back(file);
    EXPECT_TRUE(back.HasKey("a"));
    EXPECT_FALSE(back.HasKey("b"));
    EXPECT_EQ(back.GetInt("c"), 3);
  }
  // The same store is emptied and saved again, so the file that held a and c must be replaced by
  // one without them.
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("a"));
  ASSERT_TRUE(prefs.Save());
  Preferences back(file);
  EXPECT_FALSE(back.HasKey("a"));
  EXPECT_FALSE(back.HasKey("c"));
}

TEST_F(PreferencesTest, ALentKeyIsReadAsSetButTheFileKeepsItsOwnValue) {
  Preferences prefs(file);
  prefs.SetString("gameMode", "expert");
  // From here on, sets of this key show in memory, while a save writes the value held at the time
  // of the loan, expert.
  prefs.Lend("gameMode");
  prefs.Lend("odyseeLevel");  // not set before: left out of the file
  prefs.SetString("gameMode", "daily");
  prefs.SetInt("odyseeLevel", 9);
  prefs.Lend("gameMode");     // a second loan keeps the first value
  prefs.SetInt("volume", 4);  // not lent: saved as set
  EXPECT_EQ(prefs.GetString("gameMode"), "daily");
  // A save in the middle of the loans: the file gets expert instead of daily, no odyseeLevel at
  // all, and the volume of 4 as set.
  ASSERT_TRUE(prefs.Save());
  {
    Preferences back(file);
    EXPECT_EQ(back.GetString("gameMode"), "expert");
    EXPECT_FALSE(back.HasKey("odyseeLevel"));
    EXPECT_EQ(back.GetInt("volume"), 4);
  }
  // Ending the loans also rolls back memory: gameMode returns to expert, and odyseeLevel, which
  // had no value before its loan, disappears instead of keeping 9.
  prefs.EndLoans();
  EXPECT_EQ(prefs.GetString("gameMode"), "expert");
  EXPECT_FALSE(prefs.HasKey("odyseeLevel"));
  prefs.SetString("gameMode", "normal");
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(file).GetString("gameMode"), "normal") << "no loan after EndLoans";
}

TEST_F(PreferencesTest, LoadRereadsTheFileAndDropsUnsavedChanges) {
  Preferences prefs(file);
  prefs.SetInt("level", 1);
  ASSERT_TRUE(prefs.Save());
  prefs.SetInt("level", 2);
  prefs.SetBool("unsaved", true);
  // Disk holds 1 and memory holds 2 at this point. Loading replaces the memory as a whole and does
  // not merge, so the level is 1 again and the key that was never saved is gone.
  prefs.Load();
  EXPECT_EQ(prefs.GetInt("level"), 1);
  EXPECT_FALSE(prefs.HasKey("unsaved"));
}

TEST_F(PreferencesTest, MissingFileIsEmptyAndSilent) {
  // The capture has to start before the store is built, because the constructor reads the file and
  // would log there.
  LogCapture log;
  Preferences prefs(file);
  EXPECT_FALSE(prefs.HasKey("gameMode"));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".corrupt")));
}

// A store built without a path has nowhere to write, so saving reports success and loading leaves
// memory as it is, unlike a store with a file, where loading drops unsaved changes.
TEST_F(PreferencesTest, MemoryOnlyStoreKeepsValuesAndWritesNothing) {
  LogCapture log;
  Preferences prefs;
  prefs.SetInt("level", 5);
  EXPECT_TRUE(prefs.Save());
  prefs.Load();
  EXPECT_EQ(prefs.GetInt("level"), 5);
  EXPECT_TRUE(prefs.File().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesTest, EngineLoadsItsPreferencesFile) {
  {
    Preferences prefs(file);
    prefs.SetString("gameMode", "daily");
    ASSERT_TRUE(prefs.Save());
  }
  EngineConfig config;
  // The path must be in place before the configuration is moved into the engine, which reads the
  // preferences while it is being built.
  config.preferencesFile = file;
  Engine other(std::move(config));
  EXPECT_EQ(other.prefs.GetString("gameMode"), "daily");
}

// A corrupt file is logged, read as empty and moved aside byte for byte.
void ExpectSetAside(const fs::path& file, const std::string& original, const LogCapture& log) {
  // The message ends in a colon followed by the reason. The reason differs from case to case, so
  // only the part before it is checked.
  EXPECT_TRUE(log.Contains("Preferences file " + file.string() + " is corrupt: "));
  // The damaged file is moved, not copied, which leaves its path free for the next save.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadText(WithSuffix(file, ".corrupt")), original);
}

TEST_F(PreferencesTest, CorruptFileIsLoggedReadAsEmptyAndKeptAside) {
  // Each text fails in its own way: nothing at all, broken syntax, valid JSON whose top level is
  // no object, bytes that are not UTF-8, data after the end of the object, and only zero bytes.
  // The zero in the sixth is added as a character because a plain literal would end there.
  const std::vector<std::string> contents = {
      "",
      "{not json",
      "[1,2,3]",
      "\"just a string\"",
      "{\"gameMode\":{\"s\":\"norm\xFF\xFE\"}}",  // invalid UTF-8
      std::string("{\"a\":{\"i\":1}}") + '\0' + "garbage",
      std::string(16, '\0'),  // blocks zeroed by a crash
  };
  for (const auto& text : contents) {
    // Prints the text with unprintable bytes escaped, so the trace stays readable for the zero and
    // non-UTF-8 cases.
    SCOPED_TRACE(testing::PrintToString(text));
    WriteText(file, text);
    LogCapture log;
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("gameMode"));
    // Matters for the text that opens with a complete object: a reader that stopped at the zero
    // byte would accept it and load this key.
    EXPECT_FALSE(prefs.HasKey("a"));
    ExpectSetAside(file, text, log);
    // The store still works, and saving does not touch the set-aside copy.
    prefs.SetInt("level", 2);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(file).GetInt("level"), 2);
    EXPECT_EQ(ReadText(WithSuffix(file, ".corrupt")), text);
    // Both files go before the next round. A leftover copy would make the next one take a numbered
    // name, and the check for the plain .corrupt name would then read the old text.
    fs::remove(file);
    fs::remove(WithSuffix(file, ".corrupt"));
  }
}

TEST_F(PreferencesTest, FileCutShortAtAnyLengthIsCorrupt) {
  {
    Preferences prefs(file);
    prefs.SetString("gameMode", "odysee");
    prefs.SetInt("odyseeLevel", 12);
    prefs.SetFloat("volume", 0.75f);
    prefs.SetBool("muted", true);
    ASSERT_TRUE(prefs.Save());
  }
  const std::string full = ReadText(file);
  ASSERT_FALSE(full.empty());
  // Runs from the empty file up to one byte short of the full length. Even the longest of these
  // lacks the closing brace, so no cut may pass as valid; the full length is left out because that
  // file is good.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    SCOPED_TRACE(full.substr(0, cut));
    WriteText(file, full.substr(0, cut));
    LogCapture log;
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("gameMode"));
    ExpectSetAside(file, full.substr(0, cut), log);
    // The damaged file itself has already been moved away, so only its copy is left to remove.
    fs::remove(WithSuffix(file, ".corrupt"));
  }
}

TEST_F(PreferencesTest, LaterCorruptFileDoesNotReplaceAnEarlierCopy) {
  // The first two are broken syntax. The third is valid JSON whose single entry has an unknown
  // tag, so the numbering of copies is tried for both kinds of damage.
  const std::vector<std::string> versions = {"{first", "{second", "{\"third\":{\"x\":0}}"};
  for (const auto& text : versions) {
    WriteText(file, text);
    // Building the store is enough to have the damage noticed and a copy kept; no save is needed.
    Preferences prefs(file);
  }
  EXPECT_EQ(ReadText(WithSuffix(file, ".corrupt")), "{first");
  EXPECT_EQ(ReadText(WithSuffix(file, ".corrupt.1")), "{second");
  EXPECT_EQ(ReadText(WithSuffix(file, ".corrupt.2")), versions[2]);
}

// A valid file far larger than any the game writes is neither loaded nor rewritten at every
// save; nor is a store that grew that large written out.
TEST_F(PreferencesTest, OversizedFileIsRefusedWithDefaultsAndKeptAside) {
  // Valid JSON, so only its size can be the reason to refuse it. The filler alone reaches the
  // limit, and the rest of the text takes the file past it.
  const std::string huge = R"({"level":{"i":4},"filler":{"s":")" +
                           std::string(Preferences::kMaxFileBytes, 'x') + R"("}})";
  WriteText(file, huge);
  {
    LogCapture log;
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("level"));
    EXPECT_TRUE(log.Contains("more than the"));
    EXPECT_TRUE(log.Contains("kept as " + file.string() + ".corrupt"));
    EXPECT_FALSE(fs::exists(file));
    // Comparing sizes is enough to show that the copy was not cut, without printing the huge text
    // when the check fails.
    EXPECT_EQ(fs::file_size(WithSuffix(file, ".corrupt")), huge.size());

    prefs.SetInt("level", 2);
    ASSERT_TRUE(prefs.Save());
    // Now the store itself has outgrown the limit. The save must fail before it harms the file,
    // which still holds the level of 2 saved just before.
    prefs.SetString("filler", std::string(Preferences::kMaxFileBytes, 'y'));
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains("Preferences could not be saved to " + file.string()));
  }
  EXPECT_EQ(Preferences(file).GetInt("level"), 2) << "the last good file stays";
}

TEST_F(PreferencesTest, UnreadableEntriesAreDroppedAndTheRestKept) {
  // Among these, 4294967296 is two to the power of 32 and would become 0 if cut to 32 bits, and
  // -2147483649 is one below the smallest int. An int with a float is refused too, since only a
  // bool and a float may share a key.
  const std::vector<std::string> badEntries = {
      R"({"i":"3"})",         R"({"i":1.5})", R"({"i":4294967296})",
      R"({"i":-2147483649})", R"({"b":1})",   R"({"s":3})",
      R"({"f":"fast"})",      R"({"x":1})",   R"({})",
      R"({"i":1,"f":2.0})",   R"(5)",         R"(null)",
      R"({"f":null})",
  };
  for (const auto& entry : badEntries) {
    SCOPED_TRACE(entry);
    // Puts the bad entry beside a good one, so the test shows that the damage costs one key and
    // not the whole file.
    const std::string text = R"({"good":{"i":7},"bad":)" + entry + "}";
    WriteText(file, text);
    LogCapture log;
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("good"), 7);
    EXPECT_FALSE(prefs.HasKey("bad"));
    EXPECT_TRUE(log.Contains("is corrupt: unreadable values for bad"));
    // The file stays in use; a copy keeps the unreadable value.
    EXPECT_EQ(ReadText(file), text);
    EXPECT_EQ(ReadText(WithSuffix(file, ".corrupt")), text);
    // Only the copy is removed: the next round overwrites the file, but needs the plain .corrupt
    // name to be free.
    fs::remove(WithSuffix(file, ".corrupt"));
  }
}

TEST_F(PreferencesTest, StringThatIsNotUtf8DoesNotStopTheSave) {
  Preferences prefs(file);
  // The bytes FF and FE never occur in valid UTF-8, and JSON text has to be valid UTF-8, so the
  // store must deal with them before it writes.
  prefs.SetString("playerName", "bad\xFF\xFEname");
  prefs.SetInt("level", 4);
  LogCapture log;
  ASSERT_TRUE(prefs.Save());
  Preferences back(file);
  EXPECT_EQ(back.GetInt("level"), 4);
  // Only the presence of the key is required; what becomes of the two bad bytes is left open.
  EXPECT_TRUE(back.HasKey("playerName"));
  EXPECT_FALSE(log.Contains("corrupt"));
}

TEST_F(PreferencesTest, HandWrittenNumbersAreAccepted) {
  // A whole number is accepted as a float, though a fraction is refused as an int. The two ints
  // are the exact ends of the range, which are still allowed.
  WriteText(file, R"({"volume":{"f":1},"level":{"i":-2147483648},"big":{"i":2147483647}})");
  LogCapture log;
  Preferences prefs(file);
  EXPECT_EQ(prefs.GetFloat("volume"), 1.0f);
  EXPECT_EQ(prefs.GetInt("level"), std::numeric_limits<int>::min());
  EXPECT_EQ(prefs.GetInt("big"), std::numeric_limits<int>::max());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesTest, SaveCreatesFoldersAndLeavesNoTemporaryFile) {
  const fs::path nested = dir / "a" / "b" / "preferences.json";
  const fs::path tmp = WithSuffix(nested, ".tmp");
  // Neither a nor b exists yet. The store must accept that when it is built, and the save must
  // create both.
  Preferences prefs(nested);
  prefs.SetInt("level", 1);
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(fs::exists(tmp));
  // A temporary file left by a crash mid-save is neither read nor left behind.
  WriteText(tmp, "{\"level\":{\"i\":99}}");
  prefs.SetInt("level", 2);
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(fs::exists(tmp));
  EXPECT_EQ(Preferences(nested).GetInt("level"), 2);
  std::vector<fs::path> left;
  // Lists the whole folder instead of checking one name, so a leftover file under a different name
  // would also fail the test.
  for (const auto& e : fs::directory_iterator(nested.parent_path())) left.push_back(e.path());
  EXPECT_EQ(left, std::vector<fs::path>{nested});
}

TEST_F(PreferencesTest, TheFileIsReadableByThePlayerAlone) {
  // It holds the id that signs the player in to the score server.
  const fs::path file = dir / "preferences.json";
  // Also over a world-readable file, and a temporary file a crash left world-readable.
  WriteText(file, "{}");
  WriteText(WithSuffix(file, ".tmp"), "{}");
  // Set explicitly because the mode of a newly written file depends on the umask of whoever runs
  // the tests.
  fs::permissions(file, fs::perms(0644));
  fs::permissions(WithSuffix(file, ".tmp"), fs::perms(0644));
  Preferences prefs(file);
  prefs.SetString("ID", "0123456789abcdef");
  ASSERT_TRUE(prefs.Save());
  // The mask keeps the mode bits alone, and the comparison is exact: read and write for the owner,
  // nothing for group or others.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0600));
}

TEST_F(PreferencesTest, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  Preferences prefs(file);
  prefs.SetInt("level", 1);
  ASSERT_TRUE(prefs.Save());
  const std::string before = ReadText(file);
  // Without write permission, entries in the folder can be listed and opened but not created,
  // renamed or removed, so a save cannot put a new file in place.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  prefs.SetInt("level", 2);
  LogCapture log;
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains("Preferences could not be saved to " + file.string()));
  // Access comes back before the remaining checks, because the last save needs a writable folder.
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(ReadText(file), before);
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".tmp")));
  // The value is still held in memory and written once the folder is writable again.
  EXPECT_EQ(prefs.GetInt("level"), 2);
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(file).GetInt("level"), 2);
}

// Failures that hold even for root: a file where a folder should be, a folder
// where the file should be.
TEST_F(PreferencesTest, SaveFailsCleanlyWhenThePathIsBlocked) {
  WriteText(dir / "blocker", "not a folder");
  // Makes preferences.json itself a folder, with another one inside, so that a save which cleared
  // the way for its file would be noticed at the end.
  fs::create_directories(dir / "taken" / "preferences.json" / "inside");
  const std::vector<fs::path> blocked = {dir / "blocker" / "preferences.json",
                                         dir / "taken" / "preferences.json"};
  for (const auto& target : blocked) {
    SCOPED_TRACE(target.string());
    LogCapture log;
    Preferences prefs(target);
    // A blocked path is reported when the store is built, while a file that is merely missing
    // stays silent.
    EXPECT_TRUE(log.Contains("Preferences file " + target.string() + " could not be read: "));
    prefs.SetInt("level", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains("Preferences could not be saved to " + target.string()));
    EXPECT_FALSE(fs::exists(WithSuffix(target, ".tmp")));
  }
  EXPECT_EQ(ReadText(dir / "blocker"), "not a folder");
  EXPECT_TRUE(fs::exists(dir / "taken" / "preferences.json" / "inside"));
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string at once, since the pointer from getenv may no longer
    // hold once the variable is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    // No value removes the variable, while an empty string sets it to empty. The folder test needs
    // both, as they are different states.
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly after someone else had changed it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataPathsTest, UserDataDirTakesTheFirstSetSource) {
  // The account database gives the home folder without consulting $HOME, so the expected path
  // holds for the rows where that variable is empty or unset.
  const passwd* account = ::getpwuid(::getuid());
  ASSERT_NE(account, nullptr);
  const fs::path accountData = fs::path(account->pw_dir) / ".local" / "share" / "shieldhook";
  struct Case {
    std::optional<std::string> overrideDir, dataDir, xdg, home;
    fs::path expected;
  };
  // The sources drop out one by one from the left. An empty data folder counts as unset, so the
  // third row falls through to /xdg and gives /xdg/shieldhook, and a relative XDG path is skipped
  // as well. The first two sources are used as they are; the others get a subfolder added.
  const std::vector<Case> cases = {
      {"/cli", "/env", "/xdg", "/home/p", "/cli"},
      {std::nullopt, "/env", "/xdg", "/home/p", "/env"},
      {std::nullopt, "", "/xdg", "/home/p", "/xdg/shieldhook"},
      {std::nullopt, std::nullopt, "/xdg", "/home/p", "/xdg/shieldhook"},
      {std::nullopt, std::nullopt, "", "/home/p", "/home/p/.local/share/shieldhook"},
      {std::nullopt, std::nullopt, "relative/xdg", "/home/p", "/home/p/.local/share/shieldhook"},
      // Without $HOME the account's own home, never the folder the game was started in.
      {std::nullopt, std::nullopt, std::nullopt, "", accountData},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, accountData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.string());
    ScopedEnv dataDir("SHIELDHOOK_DATA_DIR", c.dataDir);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    // An empty string stands for no override and also clears the one from the round before.
    SetUserDataDirOverride(c.overrideDir.value_or(""));
    EXPECT_EQ(UserDataDir(), c.expected);
    EXPECT_EQ(PreferencesFile(), c.expected / "preferences.json");
  }
  // The environment guards do not cover the override, which would otherwise stay in force for
  // later tests in the same process.
  SetUserDataDirOverride({});
}

}  // namespace
}  // namespace sh
