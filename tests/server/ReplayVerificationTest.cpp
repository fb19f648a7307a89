// Uploads that carry their replay: the server plays it and marks or refuses a made-up result;
// only runs it has proven reach the game's table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/engine/Log.h"
#include "server/DailyReplay.h"
#include "server/ReplayChecker.h"
#include "server/ServerFixture.h"
#include "server/Storage.h"
#include "sim/Replay.h"

namespace sh::test {
namespace {

using nlohmann::json;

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
  // The honest run under `name`, its claim and replay changed as a forger would.
  Fields Claim(const std::string& name, const DailyRun& run, int chainOffset,
               const std::string& replay) {
    Fields form = RunForm(client_ ? NewUserId() : "", run.result, run.depth,
                          run.chain + chainOffset, "2024-3-7", name, run.deathtype);
    form.emplace_back("replay", replay);
    return form;
  }
  std::vector<std::string> Names(const std::string& extra = "") {
    std::vector<std::string> names;
    for (const auto& row : Table(2024, 3, 7, extra)) names.push_back(row.first);
    return names;
  }
  json Day() { return json::parse(client_->Get("/api/day/2024-03-07").body, nullptr, false); }
  static std::string Edited(const std::string& replay, const std::function<void(json&)>& edit) {
    json doc = json::parse(replay);
    edit(doc);
    return doc.dump();
  }
};

// The honest run's replay played to its last hero turn and then given up, with its outcome.
DailyRun Abandoned(const DailyRun& honest) {
  Replay replay;
  std::string error;
  EXPECT_TRUE(ParseReplay(honest.replay, replay, error)) << error;
  replay.actions.back() = ReplayStep{.abandon = true};
  SimSession session;
  EXPECT_TRUE(PlayReplay(replay, session, error)) << error;
  const ReplayOutcome o = Outcome(session);
  EXPECT_TRUE(o.over && o.abandoned);
  return DailyRun{ReplayToJson(replay), 1, o.shownDepth, o.chain, o.deathType};
}

TEST_P(ReplayVerificationTest, ForgedUploadsAreRefusedOrKeptOutOfTheGamesTable) {
  const DailyRun& run = Run();
  ASSERT_GT(run.depth, 0);
  const DailyRun abandoned = Abandoned(run);
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::string otherDeath = run.deathtype == "spike" ? "bomb" : "spike";
  struct Case {
    const char* name;
    Fields form;
    int rejectStatus;   // the answer in the default mode, reject
    const char* state;  // in /api/day when it is stored ("" when refused)
  };
  Fields noReplay = Claim("NoReplay", run, 0, "");
  noReplay.pop_back();
  Fields deathType = Claim("DeathType", run, 0, run.replay);
  for (auto& [name, value] : deathType)
    if (name == "deathtype") value = otherDeath;
  const std::vector<Case> cases{
      {"Honest", Claim("Honest", run, 0, run.replay), 200, "verified"},
      {"Abandoned", Claim("Abandoned", abandoned, 0, abandoned.replay), 200, "verified"},
      // Whitespace costs nothing: the replay is kept as the server writes it.
      {"Padded",
       Claim("Padded", run, 0,
             run.replay.substr(0, 1) + std::string(250 * 1024, ' ') + run.replay.substr(1)),
       200, "verified"},
      {"NoReplay", noReplay, 400, ""},
      {"EmptyReplay", Claim("EmptyReplay", run, 0, ""), 400, ""},
      {"Boaster", Claim("Boaster", run, 1, run.replay), 400, "suspect"},
      {"OtherDay",
       Claim("OtherDay", run, 0, Edited(run.replay, [](json& r) { r["date"] = "2024-03-06"; })),
       400, "suspect"},
      {"OtherSeed",
       Claim("OtherSeed", run, 0, Edited(run.replay, [](json& r) { r["engineSeed"] = 7; })), 400,
       "suspect"},
      // A cell the board never offered at that turn.
      {"Illegal",
       Claim("Illegal", run, 0,
             Edited(run.replay,
                    [](json& r) {
                      r["actions"][0] = {{"action", "leap"}, {"x", 0}, {"y", 0}};
                      r["actions"][1] = {{"action", "leap"}, {"x", 0}, {"y", 0}};
                    })),
       400, "suspect"},
      // Every step legal, but the run it plays has not ended.
      {"Shortened",
       Claim("Shortened", run, 0,
             Edited(run.replay, [](json& r) { r["actions"].erase(r["actions"].size() - 1); })),
       400, "suspect"},
      {"DeathType", deathType, 400, "suspect"},
      // A daily is never saved, so it is never resumed either.
      {"Resumed",
       Claim("Resumed", run, 0,
             Edited(run.replay,
                    [](json& r) {
                      r["actions"].insert(r["actions"].begin() + 2,
                                          json{{"action", "resume"}, {"engineSeed", 5}});
                    })),
       400, "suspect"},
      {"Truncated", Claim("Truncated", run, 0, run.replay.substr(0, run.replay.size() / 2)), 400,
       "suspect"},
  };
  for (const sh::server::VerifyMode mode :
       {sh::server::VerifyMode::reject, sh::server::VerifyMode::flag}) {
    const bool reject = mode == sh::server::VerifyMode::reject;
    SCOPED_TRACE(reject ? "reject" : "flag");
    options_.verifyReplays = mode;
    now_ = Utc(2024, 3, 7, 12);
    StartServer();
    LogCapture quiet;
    // Both modes share the day: each one's players carry its initial.
    const std::string initial = reject ? "R" : "F";
    for (const Case& c : cases) {
      Fields form = c.form;
      for (auto& [field, value] : form) {
        if (field == "userID") value = NewUserId();
        if (field == "username") value = initial + value;
      }
      const HttpReply reply = Upload(form);
      // Flagging keeps every claim the form allows; a missing replay is merely unchecked.
      const int expected = reject ? c.rejectStatus : 200;
      EXPECT_EQ(reply.status, expected) << c.name << ": " << reply.body;
    }
    std::vector<std::string> shown;
    for (const std::string& name : Names())
      if (name.starts_with(initial)) shown.push_back(name.substr(1));
    std::vector<std::string> expectedShown{"Honest", "Abandoned", "Padded"};
    if (!reject) expectedShown = {"Honest", "Abandoned", "Padded", "NoReplay", "EmptyReplay"};
    std::sort(expectedShown.begin(), expectedShown.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expectedShown);
    const json day = Day();
    for (const Case& c : cases) {
      const std::string state = reject ? (c.rejectStatus == 200 ? c.state : "")
                                       : (std::string(c.state).empty() ? "unverified" : c.state);
      const json* row = nullptr;
      for (const json& s : day["scores"])
        if (s["name"] == initial + c.name) row = &s;
      if (state.empty()) {
        EXPECT_EQ(row, nullptr) << c.name;
        continue;
      }
      ASSERT_NE(row, nullptr) << c.name;
      EXPECT_EQ((*row)["state"], state) << c.name;
      if (std::string(c.name) == "Abandoned") {
        EXPECT_EQ((*row)["deathtype"], "abandoned");
      }
      if (std::string(c.name) == "Padded") {
        const auto stored = server_->storage()->FindRun((*row)["run"].get<int64_t>());
        ASSERT_TRUE(stored.has_value());
        EXPECT_LT(stored->replay.size(), run.replay.size() + 64);
      }
    }
    StopServer();
  }
}

// An upload that finds no checker is queued in the database; a server started again on it
// checks the queue and the run then reaches the game's table.
TEST_P(ReplayVerificationTest, AQueuedUploadIsCheckedAfterARestart) {
  options_.verifyReplays = sh::server::VerifyMode::reject;
  options_.replayChecker = (dir_.path() / "no-such-checker").string();
  StartServer();
  LogCapture quiet;
  const HttpReply reply = Upload(Claim("Queued", Run(), 0, Run().replay));
  EXPECT_EQ(reply.status, 200) << reply.body;
  EXPECT_TRUE(reply.body.ends_with(" pending\n")) << reply.body;
  EXPECT_TRUE(Names().empty()) << "not shown before it is proven";
  // The queue in the database, as monitoring sees it.
  auto pending = [&] {
    const std::string text = client_->Get("/metrics").body;
    const std::string name = "\nshieldhook_checks_pending ";
    const size_t at = text.find(name);
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + name.size()));
  };
  EXPECT_EQ(pending(), 1);
  StopServer();
  options_.replayChecker = SH_SERVER_EXE;
  StartServer();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Names().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(Names(), std::vector<std::string>{"Queued"});
  EXPECT_EQ(Day()["scores"][0]["state"], "verified");
  EXPECT_EQ(pending(), 0);
}

// The queue drains as fast as uploads are checked: its replays are checked several at once,
// never more than there are checkers. The checker here notes when each check starts and ends.
TEST_P(ReplayVerificationTest, TheQueueIsCheckedSeveralAtOnce) {
  options_.verifyReplays = sh::server::VerifyMode::reject;
  options_.replayChecker = (dir_.path() / "no-such-checker").string();
  StartServer();
  LogCapture quiet;
  constexpr int kQueued = 12;
  for (int i = 0; i < kQueued; ++i)
    ASSERT_TRUE(Upload(Claim("Q" + std::to_string(i), Run(), 0, Run().replay))
                    .body.ends_with(" pending\n"));
  StopServer();
  const auto log = dir_.path() / "checks.log";
  const auto checker = dir_.path() / "checker.sh";
  std::ofstream(checker) << "#!/bin/sh\ncat >/dev/null\necho start >>" << log.string()
                         << "\nsleep 0.2\necho end >>" << log.string() << "\necho verified\n";
  std::filesystem::permissions(checker, std::filesystem::perms::owner_all);
  options_.replayChecker = checker.string();
  StartServer();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Names().size() < kQueued && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(Names().size(), size_t{kQueued});
  std::ifstream lines(log);
  int running = 0;
  int most = 0;
  int checks = 0;
  for (std::string line; std::getline(lines, line);) {
    running += line == "start" ? 1 : -1;
    checks += line == "start";
    most = std::max(most, running);
  }
  EXPECT_EQ(checks, kQueued);
  EXPECT_GE(most, 2);
  EXPECT_LE(most, sh::server::ReplayChecker::kMaxRunning);
}

TEST_P(ReplayVerificationTest, AReplayPastTheTimeLimitIsNotVouchedFor) {
  options_.verifyReplays = sh::server::VerifyMode::flag;
  options_.replayTimeLimit = std::chrono::milliseconds(1);
  StartServer();
  LogCapture quiet;
  EXPECT_EQ(Upload(Claim("Slow", Run(), 0, Run().replay)).status, 200);
  EXPECT_TRUE(Names("&verified=1").empty());
  EXPECT_TRUE(Names().empty()) << "a suspect run is left out of the game's table";
  EXPECT_TRUE(quiet.Contains("Suspect daily replay"));
}

TEST_P(ReplayVerificationTest, OffStoresReplaysUnchecked) {
  options_.verifyReplays = sh::server::VerifyMode::off;
  StartServer();
  EXPECT_EQ(Upload(Claim("Boaster", Run(), 1, Run().replay)).status, 200);
  EXPECT_EQ(Names(""), std::vector<std::string>{"Boaster"});
  EXPECT_TRUE(Names("&verified=1").empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, ReplayVerificationTest, ::testing::ValuesIn(kBackends));

}  // namespace
}  // namespace sh::test
