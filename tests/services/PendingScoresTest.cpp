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

}  // namespace
}  // namespace sh
