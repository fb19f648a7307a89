// Uploads that carry their replay: the server plays it and marks or refuses a made-up result.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "server/DailyReplay.h"
#include "server/ServerFixture.h"

namespace sh::test {
namespace {

class ReplayVerificationTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    options_.replayChecker = SH_SERVER_EXE;
  }
  static const DailyRun& Run() {
    static const DailyRun run = PlayDailyRun("2024-03-07");
    return run;
  }
  Fields Claim(const std::string& name, int chainOffset, const std::string& replay) {
    const DailyRun& run = Run();
    Fields form =
        RunForm(NewUserId(), run.result, run.depth, run.chain + chainOffset, "2024-3-7", name);
    form.emplace_back("replay", replay);
    return form;
  }
  std::vector<std::string> Names(const std::string& extra) {
    std::vector<std::string> names;
    for (const auto& row : Table(2024, 3, 7, extra)) names.push_back(row.first);
    return names;
  }
};

TEST_P(ReplayVerificationTest, FlaggedEntriesAreHiddenFromTheVerifiedTable) {
  options_.verifyReplays = sh::server::VerifyMode::flag;
  StartServer();
  LogCapture quiet;
  const DailyRun& run = Run();
  ASSERT_GT(run.depth, 0);
  std::string otherDay = run.replay;
  otherDay.replace(otherDay.find("2024-03-07"), 10, "2024-03-06");
  // The answer's second line says how the replay was judged.
  EXPECT_TRUE(Upload(Claim("Honest", 0, run.replay)).body.ends_with(" verified\n"));
  EXPECT_TRUE(Upload(Claim("Boaster", 1, run.replay)).body.ends_with(" suspect\n"));
  EXPECT_EQ(Upload(Claim("OtherDay", 0, otherDay)).status, 200);
  EXPECT_EQ(Upload(Claim("Garbage", 0, "{\"version\":1,")).status, 200);
  Fields noReplay = Claim("NoReplay", 0, "");
  noReplay.pop_back();
  EXPECT_EQ(Upload(noReplay).status, 200);
  EXPECT_EQ(Names("&verified=1"), std::vector<std::string>{"Honest"});
  EXPECT_EQ(Names("").size(), 5u);
  EXPECT_EQ(Names("&verified=0").size(), 5u);
  EXPECT_EQ(quiet.Count("Suspect daily replay"), 3u);
}

TEST_P(ReplayVerificationTest, RejectModeRefusesAReplayThatDisagrees) {
  options_.verifyReplays = sh::server::VerifyMode::reject;
  StartServer();
  LogCapture quiet;
  const HttpReply boast = Upload(Claim("Boaster", 1, Run().replay));
  EXPECT_EQ(boast.status, 400);
  EXPECT_NE(boast.body.find("chain differs"), std::string::npos) << boast.body;
  EXPECT_EQ(Upload(Claim("Honest", 0, Run().replay)).status, 200);
  EXPECT_EQ(Names(""), std::vector<std::string>{"Honest"});
}

TEST_P(ReplayVerificationTest, AReplayPastTheTimeLimitIsNotVouchedFor) {
  options_.verifyReplays = sh::server::VerifyMode::flag;
  options_.replayTimeLimit = std::chrono::milliseconds(1);
  StartServer();
  LogCapture quiet;
  EXPECT_EQ(Upload(Claim("Slow", 0, Run().replay)).status, 200);
  EXPECT_TRUE(Names("&verified=1").empty());
  EXPECT_TRUE(quiet.Contains("Suspect daily replay"));
}

TEST_P(ReplayVerificationTest, OffStoresReplaysUnchecked) {
  options_.verifyReplays = sh::server::VerifyMode::off;
  StartServer();
  EXPECT_EQ(Upload(Claim("Boaster", 1, Run().replay)).status, 200);
  EXPECT_EQ(Names(""), std::vector<std::string>{"Boaster"});
  EXPECT_TRUE(Names("&verified=1").empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, ReplayVerificationTest,
                         ::testing::ValuesIn({std::string("sqlite")}));

}  // namespace
}  // namespace sh::test
