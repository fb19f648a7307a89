/*
 * Exercises the persistent record from its JSON text to the file on disk. The fixture gives each
 * test an engine and the manager, and Reopen plays a restart by resetting and loading again. Once
 * Init has run, SaveGameState and CompleteAchievement on the manager write the record, while
 * setting its fields directly changes memory alone; several tests depend on that difference. A
 * start reads the main copy, falls back to the backup made by the write before, and turns to the
 * preference copy when there is no file. Copies it cannot use are set aside before later saves
 * could replace them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "world/PersistentDataJson.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

namespace fs = std::filesystem;
using Achievement = Unlocks::AchievementName;

// Compared as a whole text, so member order, defaults and number format all count: the float total
// is written 0.0 while the counts are plain 0, and unset texts are null where empty lists are [].
// A new or moved member in GeneralSaveData has to be changed here too.
const std::string kDefaultGeneral =
    R"({"hasShownTutorialIntroduction":false,"hasStartedFirstGame":false,)"
    R"("hasStartedFirstWeekly":false,"hasCompletedFirstGame":false,"winStreakAmount":0,)"
    R"("totalGamesPlayed":0,"totalGamesWon":0,"totalGameProgress":0,"totalTimeSpendInGame":0.0,)"
    R"("rateGameCounter":0,"highscoreSynchData":[],"saveGames":[],"userID":null,"userName":null,)"
    R"("currentDate":null,"currentChallengeID":0,"isDailyReplay":false,"userELO":1500,)"
    R"("userBestELO":1500,"openChallengeIDs":[],"gameState":null})";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so callers that need the file check for it separately.
std::string ReadRaw(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the first match only. A pattern that is not found fails the test, because the text
// would otherwise come back unchanged and the case would quietly test the plain default.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A whole record whose general part is `general`.
std::string Document(const std::string& general) {
  // The general part is itself JSON kept as a string inside the outer record, so it is escaped
  // once more here and parsed in a second step on loading. Broken text in `general` therefore
  // still sits in a well-formed outer record.
  PersistentData doc;
  doc.generalSaveDataData = general;
  return ToJson(doc);
}

class PersistentRecordTest : public ::testing::Test {
 protected:
  fs::path File() { return record.store().Path(PersistentDataManager::saveFileName); }
  // A restart of the game: the record is forgotten and loaded again.
  void Reopen() {
    record.Reset();
    record.Init();
  }

  // Declared before `record`, so the engine already exists when Instance() is called; members are
  // initialised in the order they are declared.
  Engine engine;
  PersistentDataManager& record = PersistentDataManager::Instance();
};

TEST_F(PersistentRecordTest, EmptyRecordsWriteExactlyTheirDefaults) {
  EXPECT_EQ(ToJson(GeneralSaveData{}), kDefaultGeneral);
  EXPECT_EQ(ToJson(Highscores{}), R"({"scores":null})");
  EXPECT_EQ(ToJson(Unlocks{}), R"({"achievements":[]})");
  EXPECT_EQ(ToJson(GameState{}), R"({"gameData":null,"playerData":null,"tiles":null})");

  // Save returns the text of the record only after Init; before it the result is nullopt.
  record.Init();
  PersistentData expected{.highscoresData = R"({"scores":null})",
                          .unlocksData = R"({"achievements":[]})",
                          .generalSaveDataData = kDefaultGeneral,
                          .gameStateData = R"({"gameData":null,"playerData":null,"tiles":null})"};
  EXPECT_EQ(record.Save(), ToJson(expected));
}

TEST_F(PersistentRecordTest, SmallRecordIsWrittenInDeclarationOrderWithNullsAndNames) {
  Unlocks unlocks;
  // The list keeps the order in which achievements were completed, and writes them by name rather
  // than by number, so renaming one in the enum's name table would change the saved text.
  unlocks.CompleteAchievement(Achievement::lure);
  unlocks.CompleteAchievement(Achievement::doubleBomb);
  EXPECT_EQ(ToJson(unlocks), R"({"achievements":["lure","doubleBomb"]})");

  Highscores table{
      .scores = std::vector<Score>{
          {.result = 2, .depth = 10, .score = 12, .combinedScore = 210012, .deathtype = "lava"}}};
  EXPECT_EQ(ToJson(table), R"({"scores":[{"result":2,"depth":10,"score":12,"combinedScore":210012,)"
                           R"("deathtype":"lava","playername":null}]})");

  GeneralSaveData general;
  // 0.1f has no exact binary form; it has to be written as the short 0.1 and not as the longer
  // decimal the float really holds.
  general.totalTimeSpendInGame = 0.1f;
  general.highscoreSynchData.push_back({.leaderBoardType = "scoreNormal", .score = "1004012"});
  general.saveGames.push_back({.gameMode = "normal", .saveStateJon = R"({"a":"b"})"});
  general.userID = "u1";
  general.openChallengeIDs = {4, 9};
  // Built from the default text by swapping the changed members, so the members left alone are
  // checked to keep their defaults as well.
  std::string expected =
      Replace(kDefaultGeneral, R"("totalTimeSpendInGame":0.0)", R"("totalTimeSpendInGame":0.1)");
  // A saved board is a string, not a nested object: the quotes of {"a":"b"} come out escaped. The
  // highscoreData that was not set is written as null.
  expected = Replace(expected, R"("highscoreSynchData":[],"saveGames":[],"userID":null)",
                     R"("highscoreSynchData":[{"leaderBoardType":"scoreNormal","score":"1004012",)"
                     R"("highscoreData":null}],"saveGames":[{"gameMode":"normal",)"
                     R"("saveStateJon":"{\"a\":\"b\"}"}],"userID":"u1")");
  expected = Replace(expected, R"("openChallengeIDs":[])", R"("openChallengeIDs":[4,9])");
  EXPECT_EQ(ToJson(general), expected);
}

TEST_F(PersistentRecordTest, EveryRecordSurvivesARoundTripThroughItsText) {
  // Picks values that are easy to lose on the way: a negative streak, the largest 32-bit count, a
  // quote and a line break inside a saved board, a letter outside ASCII and a negative challenge
  // ID. userID stays unset, so a null makes the trip too.
  GeneralSaveData general{.hasShownTutorialIntroduction = true,
                          .hasCompletedFirstGame = true,
                          .winStreakAmount = -3,
                          .totalGamesPlayed = 2147483647,
                          .totalTimeSpendInGame = 1234.5f,
                          .highscoreSynchData = {{.leaderBoardType = "scoreExpert",
                                                  .score = "2",
                                                  .highscoreData = "x"}},
                          .saveGames = {{"odysee", "{}"}, {"normal", "\"quoted\"\n"}},
                          .userName = "Åsa",
                          .currentDate = "2026-12-18",
                          .currentChallengeID = 7,
                          .isDailyReplay = true,
                          .userELO = 1400,
                          .openChallengeIDs = {1, -2},
                          .gameState = "empty"};
  GeneralSaveData general2;
  std::string error;
  ASSERT_TRUE(FromJson(ToJson(general), general2, error)) << error;
  EXPECT_EQ(general2, general);

  // The second score is left at its defaults, so its unset members have to come back unset.
  Highscores table{.scores = std::vector<Score>{{.result = 1, .playername = "p"}, {}}};
  Highscores table2;
  ASSERT_TRUE(FromJson(ToJson(table), table2, error)) << error;
  EXPECT_EQ(table2, table);

  Unlocks all;
  // Runs from 0 up to lure, so an achievement placed after lure in the enum would not be covered
  // until this bound is moved.
  for (int a = 0; a <= static_cast<int>(Achievement::lure); ++a)
    all.CompleteAchievement(static_cast<Achievement>(a));
  Unlocks all2;
  ASSERT_TRUE(FromJson(ToJson(all), all2, error)) << error;
  EXPECT_EQ(all2, all);

  // retryJson holds the text of a whole GameState inside another one, so its quotes have to
  // survive being escaped and read back.
  GameState board{.gameData = GameData{.playerHealth = 2, .retryJson = ToJson(GameState{})},
                  .playerData = PlayerData{.hasShield = true},
                  .tiles = std::vector<TileData>{{.ID = 3, .x = 1, .hasUnit = true}}};
  GameState board2;
  ASSERT_TRUE(FromJson(ToJson(board), board2, error)) << error;
  EXPECT_EQ(board2, board);
}

TEST_F(PersistentRecordTest, HostileTextsAreRejectedAndChangeNothing) {
  // The brackets balance, so the text is proper JSON and nothing but its depth of 100000 gives a
  // reason to refuse it. The member it goes into, "extra", is no reason either: unknown members
  // are accepted on loading.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    const char* what;
    std::string general;
  };
  // Apart from the first two, each case is the default text with one change, so what is refused is
  // the change named. 99999999999 does not fit a 32-bit count, 1.5 must not be rounded, and the
  // NUL is appended as a string of length 1 so that it is not lost as a terminator.
  const std::vector<Case> cases = {
      {"not JSON", "{\"hasShownTutorialIntroduction\":"},
      {"not an object", "[1,2,3]"},
      {"wrong type",
       Replace(kDefaultGeneral, R"("totalGamesPlayed":0)", R"("totalGamesPlayed":"7")")},
      {"huge number",
       Replace(kDefaultGeneral, R"("totalGamesPlayed":0)", R"("totalGamesPlayed":99999999999)")},
      {"fraction for a count",
       Replace(kDefaultGeneral, R"("totalGamesPlayed":0)", R"("totalGamesPlayed":1.5)")},
      {"null list", Replace(kDefaultGeneral, R"("saveGames":[])", R"("saveGames":null)")},
      {"saved game of the wrong shape",
       Replace(kDefaultGeneral, R"("saveGames":[])", R"("saveGames":[1])")},
      {"saved game without a mode",
       Replace(kDefaultGeneral, R"("saveGames":[])",
               R"("saveGames":[{"gameMode":null,"saveStateJon":""}])")},
      {"deep nesting", Replace(kDefaultGeneral, R"({"has)", "{\"extra\":" + deep + R"(,"has)")},
      {"10 MB string", Replace(kDefaultGeneral, R"("userName":null)",
                               "\"userName\":\"" + std::string(10 << 20, 'a') + "\"")},
      {"NUL after the record", kDefaultGeneral + std::string(1, '\0')},
      {"trailing garbage", kDefaultGeneral + "}"},
  };
  // The count and the achievement are set on the fields, not through the manager's saving calls,
  // so no file exists yet. That is what lets the loop check that a refused record did not cause a
  // write.
  record.Init();
  record.generalSaveData.totalGamesPlayed = 5;
  record.unlocks.CompleteAchievement(Achievement::lure);
  const GeneralSaveData before = record.generalSaveData;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 42 is neither the default nor a value in the texts, so it shows that a failed parse leaves
    // its target untouched, even when members ahead of the bad one were readable.
    GeneralSaveData parsed{.totalGamesPlayed = 42};
    std::string error;
    EXPECT_FALSE(FromJson(c.general, parsed, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(parsed.totalGamesPlayed, 42);

    LogCapture log;
    EXPECT_FALSE(record.LoadSaveFileData(Document(c.general)));
    EXPECT_TRUE(log.Contains("unreadable"));
    EXPECT_EQ(record.generalSaveData, before);
    EXPECT_FALSE(fs::exists(File())) << "a rejected record must not be written";
  }

  Unlocks unlocks;
  std::string error;
  // FromJson refuses an unknown name and gives its place, counted from 0: "godMode" is
  // achievements[1]. Loading a record is more lenient and skips such a name, as the futureFeat
  // case further down shows.
  EXPECT_FALSE(FromJson(R"({"achievements":["lure","godMode"]})", unlocks, error));
  EXPECT_NE(error.find("achievements[1]"), std::string::npos) << error;
  EXPECT_FALSE(FromJson(R"({"achievements":[3]})", unlocks, error));
  LogCapture log;
  // The outer record's members have to be strings holding JSON or null, so a bare 7 is refused
  // before any inner part is parsed.
  EXPECT_FALSE(record.LoadSaveFileData(R"({"highscoresData":7})"));
  EXPECT_TRUE(log.Contains("member \"highscoresData\" must be a string or null"));
  EXPECT_FALSE(record.LoadSaveFileData("garbage"));
  // After all the refused loads the achievement set at the top is still the one in memory.
  EXPECT_EQ(record.unlocks.achievements, std::vector<Achievement>{Achievement::lure});
}

TEST_F(PersistentRecordTest, FirstStartWithoutFileWritesNothingUntilTheFirstChange) {
  RoutineOwner splash;
  LogCapture log;
  // CoInit does its loading before its first wait, so isInit is already true when StartCoroutine
  // returns; the step below just lets the routine end.
  RoutineRef loading = splash.StartCoroutine(record.CoInit());
  EXPECT_TRUE(record.isInit);
  EXPECT_TRUE(log.Contains("First save..."));
  engine.Step();
  EXPECT_FALSE(splash.IsRunning(loading));
  // The log speaks of a first save, yet neither the file nor the path preference exists until
  // something changes.
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(engine.prefs.HasKey("saveFilePath"));

  EXPECT_EQ(record.GetSaveFileJson(), "");
  // The first change writes the file and notes its path in the preferences; the text read back
  // from disk has to equal what Save returns.
  record.SaveGameState("{}", "normal");
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_EQ(engine.prefs.GetString("saveFilePath"), File().string());
  EXPECT_EQ(record.GetSaveFileJson(), record.Save());
  Reopen();
  EXPECT_EQ(record.GetSaveGame("normal"), "{}");
}

TEST_F(PersistentRecordTest, NothingIsWrittenBeforeTheRecordIsLoaded) {
  // Init has not run here. Changes are still taken into memory, but writing is held back, so a
  // record already on disk could not be replaced by an empty one before it is read.
  EXPECT_EQ(record.Save(), std::nullopt);
  record.SaveGameState("{}", "normal");
  record.CompleteAchievement(Achievement::lure);
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_EQ(record.GetSaveGame("normal"), "{}");
}

TEST_F(PersistentRecordTest, AchievementIsKeptOnceButWrittenEachTime) {
  record.Init();
  record.CompleteAchievement(Achievement::killChain);
  const std::string first = ReadRaw(File());
  record.CompleteAchievement(Achievement::killChain);
  // The record is the same after both completions, yet the bytes differ from one write to the
  // next, so comparing raw bytes is enough to see that a second write took place.
  EXPECT_NE(ReadRaw(File()), first) << "the second completion must write the record again";
  record.CompleteAchievement("flyingLeap");
  {
    LogCapture log;
    // An unknown name is logged and dropped: the list below holds the two known ones, with
    // killChain once although it was completed twice.
    record.CompleteAchievement("noSuchAchievement");
    EXPECT_TRUE(log.Contains("Unknown achievement \"noSuchAchievement\""));
  }
  EXPECT_EQ(record.CompletedAchievements(), (std::vector<std::string>{"killChain", "flyingLeap"}));
  Reopen();
  EXPECT_EQ(record.unlocks.achievements,
            (std::vector<Achievement>{Achievement::killChain, Achievement::flyingLeap}));
}

TEST_F(PersistentRecordTest, NullOrEmptyMemberKeepsTheRecordInMemory) {
  record.Init();
  record.CompleteAchievement(Achievement::lure);
  GeneralSaveData general;
  general.totalGamesPlayed = 9;
  // An empty text and a null both mean that the part is absent. The load still succeeds: the
  // general part is taken over with its 9 games, while the unlocks in memory stay instead of being
  // cleared.
  for (const std::optional<std::string>& unlocksText :
       {std::optional<std::string>(""), std::optional<std::string>()}) {
    PersistentData doc{.unlocksData = unlocksText, .generalSaveDataData = ToJson(general)};
    LogCapture log;
    EXPECT_TRUE(record.LoadSaveFileData(ToJson(doc)));
    EXPECT_TRUE(log.Contains("Save loaded, progress now: 9"));
    EXPECT_EQ(record.unlocks.achievements, std::vector<Achievement>{Achievement::lure});
    EXPECT_EQ(record.generalSaveData.totalGamesPlayed, 9);
  }
}

TEST_F(PersistentRecordTest, PreferenceCopyIsLoadedOnlyWhenNoFileExists) {
  GeneralSaveData fromPrefs;
  fromPrefs.totalGamesPlayed = 7;
  // The preference holds the same outer record as the file would. Init takes it over and writes it
  // out at once, so the next start finds a file.
  engine.prefs.SetString("persistenData", Document(ToJson(fromPrefs)));
  record.Init();
  EXPECT_EQ(record.generalSaveData.totalGamesPlayed, 7);
  ASSERT_TRUE(fs::exists(File())) << "the copy becomes the file";
  EXPECT_EQ(engine.prefs.GetString("saveFilePath"), File().string());

  // The file now says 3 where the preference copy said 7, so the count after the restart tells
  // which of the two was read.
  record.generalSaveData.totalGamesPlayed = 3;
  record.Save();
  Reopen();
  EXPECT_EQ(record.generalSaveData.totalGamesPlayed, 3) << "with a file present the file wins";
}

TEST_F(PersistentRecordTest, UnreadablePreferenceCopyIsIgnoredAndNotWritten) {
  engine.prefs.SetString("persistenData", "{\"half\":");
  LogCapture log;
  // An unreadable copy leaves the defaults in memory and no file behind, as on a first start.
  record.Init();
  EXPECT_TRUE(log.Contains("Preference copy of the persistent record is unreadable"));
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_EQ(record.generalSaveData, GeneralSaveData{});
}

TEST_F(PersistentRecordTest, UnusableFileFallsBackToThePreviousRecord) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; all they need
    // is passed in.
    void (*damage)(PersistentDataManager&, const fs::path&);
    const char* expected;  // the saved board the record comes back with
  };
  const std::vector<Case> cases = {
      {"file cut short",
       [](PersistentDataManager&, const fs::path& file) {
         // Read in full first, because opening the stream with trunc empties the file. Losing 9
         // bytes spoils the main copy, so the backup left by the write before it, "first", comes
         // back.
         std::string raw = ReadRaw(file);
         std::ofstream(file, std::ios::binary | std::ios::trunc) << raw.substr(0, raw.size() - 9);
       },
       "first"},
      {"file that reads but is not a record",
       [](PersistentDataManager& r, const fs::path&) {
         // WriteAll moves the intact main copy into the backup before it puts the garbage in
         // place. The backup is then "second", one save newer than in the case above.
         r.store().WriteAll(PersistentDataManager::saveFileName, "garbage");
       },
       "second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Deleting the file and starting again gives each case an empty record, so the boards of the
    // case before cannot be mistaken for a fallback.
    record.store().Delete(PersistentDataManager::saveFileName);
    Reopen();
    record.SaveGameState("first", "normal");
    record.SaveGameState("second", "normal");
    c.damage(record, File());
    LogCapture log;
    Reopen();
    EXPECT_EQ(record.GetSaveGame("normal"), c.expected);
    EXPECT_TRUE(log.Contains("backup")) << "the fallback is logged";
  }
}

// Records written by other versions of the game, or damaged in ways the scrambling cannot see.
// Each start either loads the player's 65 games or keeps the original bytes on disk, however
// many saves follow.
TEST_F(PersistentRecordTest, OtherVersionsLoadAndUnusableRecordsAreKeptAsideBeforeAnyWrite) {
  GeneralSaveData played;
  played.totalGamesPlayed = 65;
  const std::string general = ToJson(played);
  auto document = [](const std::string& generalText, const std::string& unlocksText) {
    PersistentData doc{.unlocksData = unlocksText, .generalSaveDataData = generalText};
    return ToJson(doc);
  };
  const std::string good = document(general, R"({"achievements":["lure"]})");
  // Sound JSON with a string where a count belongs, so it gets through the file layer and is
  // refused only when the general part is parsed.
  const std::string wrongType =
      document(Replace(general, R"("totalGamesPlayed":65)", R"("totalGamesPlayed":"65")"), "");

  struct Case {
    const char* what;
    std::string backup;  // the older copy, written first
    std::string main;
    bool loads;          // the 65 games come back
    const char* logged;  // what the start says
  };
  // The first three cases load from the main copy alone, the fourth from its backup, and the last
  // two from neither. The first drops userELO from the text, and the check below expects it back
  // at its default of 1500.
  const std::vector<Case> cases = {
      {"member missing (an older build)", "",
       document(Replace(general, R"("userELO":1500,)", ""), R"({"achievements":["lure"]})"), true,
       "Save loaded, progress now: 65"},
      {"unknown achievement (a newer build)", "",
       document(general, R"({"achievements":["lure","futureFeat"]})"), true,
       "unknown achievement \"futureFeat\" skipped"},
      {"extra members (a newer build)", "",
       Replace(document(Replace(general, R"({"has)", R"({"newCounter":[1,2],"has)"),
                        R"({"achievements":["lure"],"more":{}})"),
               R"({"high)", R"({"cloudData":"x","high)"),
       true, "Save loaded, progress now: 65"},
      {"main copy of the wrong type, good backup", good, wrongType, true,
       "Loading the backup of the persistent record"},
      {"both copies of the wrong type", wrongType, wrongType, false, "kept as"},
      {"not a record at all", "[1,2]", "garbage", false, "kept as"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record.store().Delete(PersistentDataManager::saveFileName);
    // The older copy goes in first, so that writing the main copy after it moves it into the .bak
    // file. With an empty `backup` there is a single write and no such file.
    if (!c.backup.empty()) {
      ASSERT_TRUE(record.store().WriteAll(PersistentDataManager::saveFileName, c.backup));
    }
    ASSERT_TRUE(record.store().WriteAll(PersistentDataManager::saveFileName, c.main));
    // Both copies are read before the restart, since the start and the saves after it change what
    // is on disk.
    const std::string mainBytes = ReadRaw(File());
    const std::string backupBytes = c.backup.empty() ? "" : ReadRaw(File().string() + ".bak");
    {
      LogCapture log;
      Reopen();
      EXPECT_TRUE(log.Contains(c.logged));
      if (!c.loads) {
        EXPECT_TRUE(log.Contains("KeloSave.corrupt"));
      }
    }
    // Two writes rotate the main copy into the backup and that over the older one.
    record.SaveGameState("one", "normal");
    record.SaveGameState("two", "normal");
    Reopen();
    EXPECT_EQ(record.GetSaveGame("normal"), "two");
    // Checked after two saves and another restart, so the 65 games were not just read once but
    // also carried into the new file. The userELO of 1500 covers the case where the member was
    // missing.
    if (c.loads) {
      EXPECT_EQ(record.generalSaveData.totalGamesPlayed, 65);
      EXPECT_EQ(record.generalSaveData.userELO, 1500);
      EXPECT_EQ(record.unlocks.achievements, std::vector<Achievement>{Achievement::lure});
    }
    // With no backup and a good load, nothing had to be set aside. The case that loaded from its
    // backup goes on, because its main copy was unusable and must still be kept.
    if (c.loads && c.backup.empty()) continue;
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(File().parent_path()))
      if (entry.path().filename().string().starts_with("KeloSave.corrupt"))
        kept.push_back(ReadRaw(entry.path()));
    // The kept files are compared by their bytes, not by their names, so it does not matter which
    // of them holds the main copy and which the backup.
    EXPECT_NE(std::find(kept.begin(), kept.end(), mainBytes), kept.end())
        << "the unusable main copy is kept";
    if (!c.loads) {
      EXPECT_NE(std::find(kept.begin(), kept.end(), backupBytes), kept.end())
          << "the unusable backup is kept";
    }
  }
}

TEST_F(PersistentRecordTest, FailedWriteKeepsTheRecordInMemoryAndTheNextWriteTriesAgain) {
  record.Init();
  // A directory in the place of the temporary file makes the write fail, since a file cannot be
  // opened for writing under that path.
  const fs::path blocker = File().string() + ".tmp";
  fs::create_directories(blocker);
  {
    LogCapture log;
    record.SaveGameState("board", "normal");
    EXPECT_TRUE(log.Contains("Save file " + File().string() + " could not be written"));
  }
  EXPECT_FALSE(fs::exists(File()));
  // The path is noted only once a write has succeeded, so the preference does not point to a file
  // that is not there.
  EXPECT_FALSE(engine.prefs.HasKey("saveFilePath"));
  EXPECT_EQ(record.GetSaveGame("normal"), "board");
  fs::remove(blocker);
  // This change has nothing to do with the board, but a write covers the whole record, so the
  // board that failed to reach the disk goes out with it.
  record.CompleteAchievement(Achievement::lure);
  Reopen();
  EXPECT_EQ(record.GetSaveGame("normal"), "board");
}

TEST_F(PersistentRecordTest, SavedBoardsAreKeptPerMode) {
  record.Init();
  record.SaveGameState("normal 1", "normal");
  record.SaveGameState("expert 1", "expert");
  record.SaveGameState("normal 2", "normal");
  record.SaveGameState("odysee 1", "odysee");
  // Four saves leave three boards: "normal 2" replaces "normal 1". A mode never saved, such as
  // daily, gives nullopt.
  EXPECT_EQ(record.generalSaveData.saveGames.size(), 3u);
  EXPECT_EQ(record.GetSaveGame("normal"), "normal 2");
  EXPECT_EQ(record.GetSaveGame("expert"), "expert 1");
  EXPECT_EQ(record.GetSaveGame("daily"), std::nullopt);
  // The board saved last is saved again at every hero turn; the order of the modes holds.
  record.SaveGameState("odysee 2", "odysee");
  std::vector<std::string> order;
  for (const SaveGame& g : record.generalSaveData.saveGames) order.push_back(g.gameMode);
  // Saving normal a second time took it out of its place and put it behind expert, which gives
  // expert, normal, odysee. Saving odysee again, already last, changes its text but not the order.
  EXPECT_EQ(order, (std::vector<std::string>{"expert", "normal", "odysee"}));
  EXPECT_EQ(record.GetSaveGame("odysee"), "odysee 2");
  record.SaveGameState("odysee 1", "odysee");
  record.RemoveSaveGame("normal");
  // No Save is called after the removal, so the restart shows that RemoveSaveGame writes the
  // record itself.
  Reopen();
  EXPECT_EQ(record.GetSaveGame("normal"), std::nullopt);
  EXPECT_EQ(record.GetSaveGame("expert"), "expert 1");
  EXPECT_EQ(record.GetSaveGame("odysee"), "odysee 1");
}

// A record written elsewhere may hold a mode twice: a save leaves one board of that mode.
TEST_F(PersistentRecordTest, SavingAModeHeldTwiceLeavesOneBoardOfIt) {
  record.Init();
  // Set directly on the field, because saving through the manager does not leave a mode twice.
  record.generalSaveData.saveGames = {{"normal", "old 1"}, {"expert", "e"}, {"normal", "old 2"}};
  record.SaveGameState("new", "normal");
  ASSERT_EQ(record.generalSaveData.saveGames.size(), 2u);
  // Both old normal boards go and the new one is added at the end, so expert moves up from place 1
  // to place 0.
  EXPECT_EQ(record.generalSaveData.saveGames[0], (SaveGame{"expert", "e"}));
  EXPECT_EQ(record.generalSaveData.saveGames[1], (SaveGame{"normal", "new"}));
}

TEST_F(PersistentRecordTest, PlayTimeRoundsHalvesToEven) {
  double now = 100.0;
  // The clock reads `now` by reference, so changing the variable moves time. It is set before
  // Init, which takes 100 as the start of play; set later, the played time would be counted from
  // another clock.
  record.SetClock([&now] { return now; });
  record.Init();
  // Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves up
  // would make 2.5 a 3. 2.51 is no half and gives 3. The halves are exact in binary, so no tie is
  // lost to rounding error.
  const std::vector<std::pair<double, float>> cases = {
      {2.5, 2.0f}, {3.5, 4.0f}, {0.5, 0.0f}, {1.5, 2.0f}, {2.4, 2.0f}, {2.51, 3.0f}, {0.0, 0.0f}};
  for (auto [played, shown] : cases) {
    now = 100.0 + played;
    EXPECT_EQ(record.GetTotalTimeSpent(), shown) << played;
  }
}

TEST_F(PersistentRecordTest, PausesAndQuitAddPlayedTimeOnceAndWriteIt) {
  double now = 0.0;
  record.SetClock([&now] { return now; });
  record.Init();
  now = 10.0;
  // The first pause adds the time from 0 to 10 and writes it. The second pause and the quit at 50
  // come while already paused, so the 40 seconds between add nothing.
  record.OnApplicationPause(true);
  EXPECT_FLOAT_EQ(record.generalSaveData.totalTimeSpendInGame, 10.0f);
  ASSERT_TRUE(fs::exists(File()));
  now = 50.0;
  record.OnApplicationPause(true);
  record.OnApplicationQuit();
  EXPECT_EQ(record.GetTotalTimeSpent(), 10.0f) << "paused time is not played time";
  // Counting starts again at 50, so 53.5 makes 10 + 3.5 = 13.5. GetTotalTimeSpent shows that half
  // as the even 14, while the record keeps 13.5, which is what the restart finds.
  record.OnApplicationPause(false);
  now = 53.5;
  EXPECT_EQ(record.GetTotalTimeSpent(), 14.0f);
  record.OnApplicationQuit();
  Reopen();
  EXPECT_FLOAT_EQ(record.totalTime, 13.5f);
}

TEST_F(PersistentRecordTest, ResetProgressForgetsPreferencesFileAndMemory) {
  record.Init();
  engine.prefs.SetBool("tutorialDone", true);
  record.SaveGameState("board", "normal");
  record.CompleteAchievement(Achievement::lure);
  // Clears three places at once: the preferences, including keys that are not the record's own,
  // the file, and the record in memory.
  record.ResetProgress();
  EXPECT_TRUE(record.unlocks.achievements.empty());
  EXPECT_FALSE(engine.prefs.HasKey("tutorialDone"));
  EXPECT_FALSE(record.store().Exists("KeloSave"));
  EXPECT_EQ(record.GetSaveGame("normal"), std::nullopt);
  // Saving and loading once more shows that the achievement does not come back from something left
  // on disk.
  record.Save();
  Reopen();
  EXPECT_TRUE(record.unlocks.achievements.empty());
}

TEST_F(PersistentRecordTest, StartupSetsTheVersionAndClearsTheOldBoardSlotOnce) {
  engine.prefs.SetString("gameState", "old board");
  // The old slot is not removed but set to the text "empty", and a flag is set for each of the
  // three versions; 1.0 gets none.
  PersistentDataManager::SetStartupVersionFlags(engine.prefs);
  EXPECT_EQ(engine.prefs.GetString("currentVersion"), "1.0.3");
  for (const char* flag : {"1.0.1Done", "1.0.2Done", "1.0.3Done"})
    EXPECT_TRUE(engine.prefs.GetBool(flag)) << flag;
  EXPECT_EQ(engine.prefs.GetString("gameState"), "empty");
  EXPECT_FALSE(engine.prefs.HasKey("1.0Done"));

  engine.prefs.SetString("gameState", "kept");
  // The flags are already set by the first call, so a board put in the slot since then is left
  // alone.
  PersistentDataManager::SetStartupVersionFlags(engine.prefs);
  EXPECT_EQ(engine.prefs.GetString("gameState"), "kept");
}

}  // namespace
}  // namespace sh
