// What a hostile or careless client meets: size limits and the per-address rate limit.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "server/ServerFixture.h"

namespace sh::test {
namespace {

class ServerLimitsTest : public ServerFixture {};

TEST_P(ServerLimitsTest, OversizedRequestsAreRefused) {
  StartServer();
  const std::string id = NewUserId();
  Fields form = RunForm(id, 1, 2, 3, "2024-3-7", "Big");
  form.back().second = std::string(70 * 1024, 'a');
  EXPECT_EQ(Upload(form).status, 413);
  Fields withReplay = RunForm(id, 1, 2, 3, "2024-3-7", "Big");
  withReplay.emplace_back("replay", std::string(3 * 257 * 1024, '{'));
  EXPECT_EQ(Upload(withReplay).status, 413);
  // The replay's limit is on the text the server keeps, written without whitespace: padding costs
  // nothing (see the replay tests), steps do.
  std::string steps;
  for (int i = 0; i < 9000; ++i) steps += R"({"action":"leap","x":1,"y":2},)";
  steps.pop_back();
  Fields longRun = RunForm(id, 1, 2, 3, "2024-3-7", "Long");
  longRun.emplace_back("replay", R"({"version":1,"mode":"daily","date":"2024-03-07",)"
                                 R"("engineSeed":20240307,"start":null,"actions":[)" +
                                     steps + "]}");
  EXPECT_EQ(Upload(longRun).status, 413);
  EXPECT_EQ(
      client_
          ->Get("/Daily/displayDailyScores.php?year=2024&month=3&day=7&" + std::string(3000, 'x'))
          .status,
      414);
  const std::string filler(4000, 'f');
  EXPECT_EQ(
      client_->Send("GET", "/time.php", "", {"X-A: " + filler, "X-B: " + filler, "X-C: " + filler})
          .status,
      431);
  EXPECT_TRUE(Table(2024, 3, 7).empty());
  // A replay within its limit does not count against the form's.
  Fields fine = RunForm(id, 1, 2, 3, "2024-3-7", "Fine");
  fine.emplace_back("replay", std::string(200 * 1024, '{'));
  LogCapture quiet;
  EXPECT_EQ(Upload(fine).status, 200);
}

TEST_P(ServerLimitsTest, AnAddressOverItsRateGets429) {
  options_.ratePerSecond = 1;
  options_.rateBurst = 5;
  StartServer();
  int ok = 0;
  int limited = 0;
  for (int i = 0; i < 12; ++i) {
    const long status = client_->Get("/time.php").status;
    ok += status == 200;
    limited += status == 429;
  }
  EXPECT_GE(ok, 5);
  EXPECT_LE(ok, 6);  // the bucket may refill one token while the loop runs
  EXPECT_EQ(ok + limited, 12);
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerLimitsTest, ::testing::ValuesIn({std::string("sqlite")}));

}  // namespace
}  // namespace sh::test
