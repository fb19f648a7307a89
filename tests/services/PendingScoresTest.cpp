#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "services/GameServiceManager.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

// Signed out, every score waits in the record: one entry per leaderboard, the better value.
TEST(PendingScores, OneEntryPerBoardKeepingTheLargerAndSurvivingARestart) {
  Engine engine;
  PersistentDataManager& record = PersistentDataManager::Instance();
  record.Init();
  GameServiceManager& services = GameServiceManager::Instance();
  services.SubmitScore(13012, "scoreNormal");
  services.SubmitScore(210005, "scoreNormal");
  services.SubmitScore(110020, "scoreNormal");  // worse than the one waiting
  services.SubmitScore(4, "scoreOdyssee");
  services.SubmitScore(2101000, "scoreExpert");
  EXPECT_EQ(services.PendingScore("scoreNormal"), 210005);
  EXPECT_EQ(services.PendingScore("scoreOdyssee"), 4);
  EXPECT_EQ(services.PendingScore("scoreExpert"), 2101000);
  EXPECT_EQ(record.generalSaveData.highscoreSynchData.size(), 3u);

  // The process ends; the next one reads them back from the file.
  record.Reset();
  EXPECT_FALSE(services.PendingScore("scoreNormal"));
  record.Init();
  EXPECT_EQ(services.PendingScore("scoreNormal"), 210005);
  EXPECT_EQ(services.PendingScore("scoreExpert"), 2101000);
  const HighscoreSynchData& first = record.generalSaveData.highscoreSynchData.front();
  EXPECT_EQ(first.leaderBoardType, "scoreNormal");
  EXPECT_EQ(first.score, "210005") << "kept as decimal text";
}

// A waiting score keeps the replay of the run that made it, through a restart; the worse of two
// scores goes with its own replay; an entry written before scores carried replays still loads.
TEST(PendingScores, EachWaitsWithItsOwnReplay) {
  Engine engine;
  PersistentDataManager& record = PersistentDataManager::Instance();
  record.Init();
  GameServiceManager& services = GameServiceManager::Instance();
  std::string last = "{\"run\":1}";
  GameServiceManager::runReplay = [&last] { return last; };
  services.SubmitScore(210005, "scoreNormal");
  last = "{\"run\":2}";
  services.SubmitScore(110020, "scoreNormal");  // worse: the first stays, with its replay
  last = "{\"run\":3}";
  services.SubmitScore(3, "scoreOdyssee");
  GameServiceManager::runReplay = nullptr;
  services.SubmitScore(2101000, "scoreExpert");  // no run recorded: no replay
  EXPECT_EQ(services.PendingReplay("scoreNormal"), "{\"run\":1}");
  EXPECT_EQ(services.PendingReplay("scoreOdyssee"), "{\"run\":3}");
  EXPECT_EQ(services.PendingReplay("scoreExpert"), "");

  record.Reset();
  record.Init();
  EXPECT_EQ(services.PendingScore("scoreNormal"), 210005);
  EXPECT_EQ(services.PendingReplay("scoreNormal"), "{\"run\":1}");
  EXPECT_EQ(services.PendingReplay("scoreOdyssee"), "{\"run\":3}");

  // As an older version wrote it: the replay's member is null.
  GeneralSaveData old;
  old.highscoreSynchData.push_back(HighscoreSynchData{"scoreExpert", "2101000", std::nullopt});
  record.generalSaveData = old;
  record.Save();
  record.Reset();
  record.Init();
  EXPECT_EQ(services.PendingScore("scoreExpert"), 2101000);
  EXPECT_EQ(services.PendingReplay("scoreExpert"), "");
}

}  // namespace
}  // namespace sh
