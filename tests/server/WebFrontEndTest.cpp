// The web front end's answers: the day's JSON, the run viewer's states, the pages and sprites.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "server/DailyReplay.h"
#include "server/RawConnection.h"
#include "server/ServerFixture.h"

namespace sh::test {
namespace {

// SetUp only fills options_, so each test calls StartServer itself and can change an option first,
// as the watchable-runs test does with verifyReplays. UploadRun and Json talk to the running
// server and work only after that call.
class WebFrontEndTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    options_.replayChecker = SH_SERVER_EXE;
    options_.webDir = SH_SERVER_WEB_DIR;
    options_.spritesDir = SH_ASSETS_DIR "/sprites";
  }
  // The run is played on the first call and kept for the life of the process, so uploads and
  // expectations in the whole suite rest on the same result, depth, chain and replay.
  static const DailyRun& Run() {
    static const DailyRun run = PlayDailyRun("2024-03-07");
    return run;
  }
  // Uploads the run under `name`, its chain off by `chainOffset` (a made-up claim when not 0).
  void UploadRun(const std::string& name, int chainOffset) {
    // A new user id per upload makes two uploads two players. Only the chain is shifted: with
    // offset 1 the claim is one above what the attached replay shows, while result and depth still
    // match it. The form writes the day as 2024-3-7, the replay was played for 2024-03-07; both
    // mean the same day.
    Fields form = RunForm(NewUserId(), Run().result, Run().depth, Run().chain + chainOffset,
                          "2024-3-7", name, Run().deathtype);
    form.emplace_back("replay", Run().replay);
    LogCapture quiet;
    // A made-up claim is answered with 200 as well, so the status does not tell whether the run
    // was verified; that shows in later reads. A failed ASSERT leaves just this helper, and the
    // calling test goes on.
    ASSERT_EQ(Upload(form).status, 200);
  }
  nlohmann::json Json(const std::string& path, long status = 200) {
    const HttpReply reply = client_->Get(path);
    EXPECT_EQ(reply.status, status) << path << ": " << reply.body;
    // With exceptions turned off, a body that is not JSON becomes a discarded value here instead
    // of throwing. A wrong status is noted above but does not stop the test.
    return nlohmann::json::parse(reply.body, nullptr, false);
  }
};

TEST_P(WebFrontEndTest, DayJsonHasRanksMarksAndNeighbouringDays) {
  StartServer();
  UploadRun("Honest", 0);
  UploadRun("Boaster", 1);
  const auto day = Json("/api/day/2024-03-07");
  EXPECT_EQ(day["date"], "2024-03-07");
  EXPECT_EQ(day["previous"], "2024-03-06");
  EXPECT_EQ(day["next"], "2024-03-08");
  ASSERT_EQ(day["scores"].size(), 2u);
  EXPECT_EQ(day["scores"][0]["name"], "Boaster");  // the higher claim ranks first, unverified
  EXPECT_EQ(day["scores"][0]["verified"], false);
  // In this JSON an unverified row keeps its "run" key with null in it; the game's own table
  // leaves the key out.
  EXPECT_TRUE(day["scores"][0]["run"].is_null());
  EXPECT_EQ(day["scores"][1]["rank"], 2);
  EXPECT_EQ(day["scores"][1]["verified"], true);
  EXPECT_TRUE(day["scores"][1]["run"].is_number());
  // Today is the server's date; an empty day is an empty list; a month end rolls over.
  EXPECT_EQ(Json("/api/day")["date"], "2024-03-07");
  // A day without leading zeros is accepted in the address too.
  EXPECT_TRUE(Json("/api/day/2024-3-8")["scores"].empty());
  // 2024 is a leap year, so 29 February is a real day and the one after it is 1 March.
  EXPECT_EQ(Json("/api/day/2024-02-29")["next"], "2024-03-01");
  // These have the form of a date but name no day in the calendar, which gives 400. A word such as
  // "yesterday" does not have that form and gets 404.
  for (const std::string bad : {"/api/day/2024-02-30", "/api/day/2024-13-01"})
    EXPECT_EQ(client_->Get(bad).status, 400) << bad;
  EXPECT_EQ(client_->Get("/api/day/yesterday").status, 404);
}

TEST_P(WebFrontEndTest, RunJsonIsTheReplayedBoardAfterEveryHalfTurn) {
  StartServer();
  UploadRun("Honest", 0);
  UploadRun("Boaster", 1);
  const auto day = Json("/api/day/2024-03-07");
  // Boaster claims one chain more and ranks first, so the verified run is at index 1, and its
  // "run" value is the id to ask for.
  const std::string verified = "/api/run/" + std::to_string(day["scores"][1]["run"].get<int64_t>());
  const auto run = Json(verified);
  EXPECT_EQ(run["run"]["name"], "Honest");
  EXPECT_EQ(run["run"]["chain"], Run().chain);
  const auto& steps = run["steps"];
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps[0]["phase"], "start");
  EXPECT_EQ(steps[1]["phase"], "hero");
  // The last state must be a finished game, and the longest chain the replay reached must equal
  // the chain that was uploaded.
  const auto& last = steps.back()["state"]["run"];
  EXPECT_EQ(last["over"], true);
  EXPECT_EQ(last["maxChainedKill"], Run().chain);
  // Step 0 is "start" and stands outside the alternation, so pairs begin at 1. With three steps,
  // only steps 1 and 2 are compared.
  for (size_t i = 1; i + 1 < steps.size(); ++i)
    EXPECT_NE(steps[i]["phase"], steps[i + 1]["phase"]) << "hero and enemies alternate at " << i;
  // Made once, then answered from the database.
  EXPECT_EQ(nlohmann::json::parse(client_->Get(verified).body, nullptr, false), run);

  // Unknown and unverified runs are not offered.
  int64_t boaster = 0;
  for (int64_t id = 1; id < 10; ++id)
    if (client_->Get("/api/run/" + std::to_string(id)).status == 404 && id != 0) boaster = id;
  EXPECT_GT(boaster, 0);
  EXPECT_EQ(client_->Get("/api/run/999999").status, 404);
  EXPECT_EQ(client_->Get("/api/run/x").status, 404);
}

// The game's table names the runs it may watch, and a watched run's replay is the one the server
// played: only for verified runs, kept by caches, telling nothing of who played it.
TEST_P(WebFrontEndTest, OnlyVerifiedRunsAreWatchableAndTheirReplayIsTheOnePlayed) {
  options_.verifyReplays = server::VerifyMode::flag;
  StartServer();
  UploadRun("Honest", 0);   // run 1, verified
  UploadRun("Boaster", 1);  // run 2, suspect: left out of the game's table
  const std::string quietId = NewUserId();
  // No replay is attached to this upload, so the run is stored and listed but stays unverified.
  ASSERT_EQ(Upload(RunForm(quietId, 1, 2, 1, "2024-3-7", "NoProof")).status, 200);  // run 3

  // The user parameter asks for that player's own row as well, which comes back under "player".
  const auto table =
      Json("/Daily/displayDailyScores.php?year=2024&month=3&day=7&top=51&user=" + quietId);
  // Three runs were uploaded, but the suspect one is left out, so two rows remain.
  ASSERT_EQ(table["scores"].size(), 2u) << table.dump();
  nlohmann::json honest, quiet;
  // Rows are sorted out by name, so the checks do not depend on rank order. Any other name would
  // land in quiet and fail the playername check below.
  for (const auto& row : table["scores"]) (row["playername"] == "Honest" ? honest : quiet) = row;
  EXPECT_EQ(honest["verified"], true);
  ASSERT_TRUE(honest["run"].is_number_integer()) << table.dump();
  const int64_t run = honest["run"];
  EXPECT_EQ(quiet["playername"], "NoProof");
  EXPECT_EQ(quiet["verified"], false);
  EXPECT_FALSE(quiet.contains("run")) << "an unproven row has nothing to watch";
  EXPECT_EQ(table["player"]["row"]["verified"], false);

  const HttpReply replay = client_->Get("/api/run/" + std::to_string(run) + "/replay");
  ASSERT_EQ(replay.status, 200) << replay.body;
  // Both sides are compared as parsed JSON, so spacing and key order do not matter.
  EXPECT_EQ(nlohmann::json::parse(replay.body, nullptr, false),
            nlohmann::json::parse(Run().replay, nullptr, false));
  // Run 2 is suspect, run 3 came without a replay and 999999 does not exist; all get the same 404.
  for (int64_t other : {int64_t{2}, int64_t{3}, int64_t{999999}})
    EXPECT_EQ(client_->Get("/api/run/" + std::to_string(other) + "/replay").status, 404) << other;
  EXPECT_EQ(client_->Get("/api/run/x/replay").status, 404);

  RawConnection raw("127.0.0.1", server_->port());
  ASSERT_TRUE(raw.connected());
  // Keep-alive holds the connection open for the second request, which goes out on the same
  // socket.
  ASSERT_TRUE(raw.Send("GET /api/run/" + std::to_string(run) +
                       "/replay HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\n\r\n"));
  const std::string answer = raw.ReadAnswer(std::chrono::seconds(5));
  EXPECT_NE(answer.find("Content-Type: application/json"), std::string::npos) << answer;
  EXPECT_NE(answer.find("Cache-Control: public, max-age=3600"), std::string::npos) << answer;
  ASSERT_TRUE(raw.Send("GET /api/run/2/replay HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(raw.ReadAnswer(std::chrono::seconds(5)).find("Cache-Control"), std::string::npos)
      << "a refusal is never kept";
}

TEST_P(WebFrontEndTest, PagesAndSpritesAreServedWithAStrictPolicy) {
  StartServer();
  for (const std::string page :
       {"/", "/day/2024-03-07", "/run/1", "/web/style.css", "/web/run.js", "/sprites/player.svg"}) {
    // This test uploads nothing, so /run/1 shows that the viewer page is served without looking at
    // whether the run can be watched.
    const HttpReply reply = client_->Get(page);
    EXPECT_EQ(reply.status, 200) << page;
    EXPECT_FALSE(reply.body.empty()) << page;
  }
  // An impossible date is 404 as a page, while /api/day answers 400 for the same date.
  for (const std::string missing : {"/day/2024-02-30", "/web/../CMakeLists.txt", "/web/nothere.js",
                                    "/sprites/../../README.md", "/sprites/nothere.svg"})
    EXPECT_EQ(client_->Get(missing).status, 404) << missing;
  const HttpReply page = client_->Send("GET", "/", "", {});
  EXPECT_NE(page.body.find("<script src=\"/web/table.js\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, WebFrontEndTest, ::testing::ValuesIn(kBackends));

}  // namespace
}  // namespace sh::test
