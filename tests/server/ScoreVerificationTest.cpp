// Scores sent to the services leaderboards carry the run's replay: the server plays it and shows
// only scores a run really made; the others are kept, out of sight.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "platform/engine/Log.h"
#include "server/ServerFixture.h"
#include "server/Storage.h"
#include "sim/Bot.h"
#include "sim/Replay.h"

namespace sh::test {
namespace {

using nlohmann::json;

struct ScoredRun {
  std::string replay;
  int64_t value = 0;  // what the game reports for it
};

// A recorded run and the combined score it ends on.
ScoredRun Recorded(const std::string& file) {
  std::ifstream in(std::filesystem::path(SH_TESTS_DIR) / "replays" / file);
  std::stringstream text;
  text << in.rdbuf();
  Replay replay;
  SimSession session;
  std::string error;
  EXPECT_TRUE(ParseReplay(text.str(), replay, error)) << error;
  EXPECT_TRUE(PlayReplay(replay, session, error)) << error;
  const ReplayOutcome o = Outcome(session);
  EXPECT_TRUE(o.over);
  return {text.str(), o.combinedScore};
}

// A run of random legal actions to its end, closed and resumed before each turn in `resumes`,
// each time on an engine seed of its own from `resumeSeeds`, as the window's recorder gives one;
// from the first resume on, actions are chosen by `laterChoices` where it is given.
ScoredRun RandomRun(const std::string& mode, uint64_t seed, const std::vector<int>& resumes = {},
                    uint64_t resumeSeeds = 0, std::optional<uint32_t> laterChoices = {}) {
  Replay replay;
  replay.options.mode = mode;
  replay.options.engineSeed = seed;
  KeepEveryTurn keep;
  SimSession session;
  std::string error;
  EXPECT_TRUE(OpenReplay(replay, session, error)) << error;
  std::mt19937 random(3);
  for (int turn = 0; turn < 2000 && !session.RunOver(); ++turn) {
    if (laterChoices && !resumes.empty() && turn == resumes.front()) random.seed(*laterChoices);
    if (std::find(resumes.begin(), resumes.end(), turn) != resumes.end()) {
      replay.actions.push_back({.resume = true, .engineSeed = resumeSeeds + turn});
      EXPECT_TRUE(PlayStep(replay, replay.actions.size() - 1, session, error)) << error;
    }
    std::vector<ReplayStep> choices;
    for (size_t a = 0; a < SimSession::kActionNames.size(); ++a)
      for (const auto& [x, y] : session.Legal(static_cast<SimAction>(a)))
        choices.push_back({static_cast<SimAction>(a), x, y});
    if (choices.empty()) break;
    const ReplayStep step = choices[random() % choices.size()];
    EXPECT_TRUE(session.Act(step.action, step.x, step.y, false, error)) << error;
    replay.actions.push_back(step);
  }
  const ReplayOutcome o = Outcome(session);
  EXPECT_TRUE(o.over);
  return {ReplayToJson(replay), o.combinedScore};
}

// The steps of `into` from its resume number `from` up to its next one, replaced by those of
// `piece` between the same resumes: a middle piece played from another board.
std::string WithMiddlePieceOf(const std::string& into, const std::string& piece) {
  auto resumesOf = [](const json& r) {
    std::vector<size_t> at;
    for (size_t i = 0; i < r["actions"].size(); ++i)
      if (r["actions"][i]["action"] == "resume") at.push_back(i);
    return at;
  };
  json doc = json::parse(into);
  const json other = json::parse(piece);
  const std::vector<size_t> mine = resumesOf(doc);
  const std::vector<size_t> theirs = resumesOf(other);
  EXPECT_EQ(mine.size(), 2u);
  EXPECT_EQ(theirs.size(), 2u);
  if (mine.size() != 2 || theirs.size() != 2) return into;
  json actions = json::array();
  for (size_t i = 0; i < mine[0]; ++i) actions.push_back(doc["actions"][i]);
  for (size_t i = theirs[0]; i < theirs[1]; ++i) actions.push_back(other["actions"][i]);
  for (size_t i = mine[1]; i < doc["actions"].size(); ++i) actions.push_back(doc["actions"][i]);
  doc["actions"] = std::move(actions);
  return doc.dump();
}

// The bot's first attempt at odyssee day 1 that wins it: the score is the day it leads to.
ScoredRun WonOdysseeDay() {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    BotOptions options;
    options.mode = "odysee";
    options.seed = seed;
    options.maxDays = 1;
    BotReport report;
    std::string error;
    EXPECT_TRUE(RunBot(options, report, error)) << error;
    if (report.wins == 1) return {ReplayToJson(report.lastRun), report.lastRun.options.day + 1};
  }
  ADD_FAILURE() << "the bot won no first day";
  return {};
}

std::string Edited(const std::string& replay, const std::function<void(json&)>& edit) {
  json doc = json::parse(replay);
  edit(doc);
  return doc.dump();
}

class ScoreVerificationTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    options_.replayChecker = SH_SERVER_EXE;
  }
  static const ScoredRun& Normal() {
    static const ScoredRun run = Recorded("bot-normal-10-depths.json");
    return run;
  }
  static const ScoredRun& Expert() {
    static const ScoredRun run = RandomRun("expert", 11);
    return run;
  }
  // A normal run closed and resumed twice, and one like it up to its first resume that went on
  // there otherwise.
  static const ScoredRun& Resumed() {
    static const ScoredRun run = RandomRun("normal", 21, {2, 4}, 500);
    return run;
  }
  static const ScoredRun& ResumedElsewhere() {
    static const ScoredRun run = RandomRun("normal", 21, {2, 4}, 900, 17);
    return run;
  }
  static const ScoredRun& Odyssee() {
    static const ScoredRun run = WonOdysseeDay();
    return run;
  }
  std::string SignedIn(const std::string& alias) {
    const std::string id = NewUserId();
    EXPECT_EQ(
        client_->Post("/services/signin", FormBody({{"userID", id}, {"alias", alias}})).status,
        200);
    return id;
  }
  HttpReply Send(const std::string& board, const std::string& id, int64_t value,
                 const std::optional<std::string>& replay) {
    Fields form{{"userID", id}, {"score", std::to_string(value)}};
    if (replay) form.emplace_back("replay", *replay);
    return client_->Post("/services/leaderboards/" + board, FormBody(form));
  }
  // The board as the game reads it, alias by alias.
  std::vector<std::string> Shown(const std::string& board) {
    const HttpReply reply = client_->Get("/services/leaderboards/" + board);
    EXPECT_EQ(reply.status, 200) << reply.body;
    const json doc = json::parse(reply.body, nullptr, false);
    std::vector<std::string> names;
    for (const json& row : doc["scores"]) names.push_back(row["alias"].get<std::string>());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_P(ScoreVerificationTest, OnlyScoresTheirReplayProvesAreShown) {
  const ScoredRun& normal = Normal();
  const ScoredRun& expert = Expert();
  const ScoredRun& odyssee = Odyssee();
  ASSERT_FALSE(::testing::Test::HasFailure());
  struct Case {
    const char* alias;
    const char* board;
    int64_t value;
    std::optional<std::string> replay;
    const char* state;  // the answer's second line where checking is on
  };
  const std::vector<Case> cases{
      {"Normal", "scoreNormal", normal.value, normal.replay, "verified"},
      {"Expert", "scoreExpert", expert.value, expert.replay, "verified"},
      {"Odyssee", "scoreOdyssee", odyssee.value, odyssee.replay, "verified"},
      {"NoReplay", "scoreNormal", normal.value, std::nullopt, "unverified"},
      {"EmptyReplay", "scoreNormal", normal.value, "", "unverified"},
      {"OtherMode", "scoreNormal", expert.value, expert.replay, "suspect"},
      {"Boaster", "scoreNormal", normal.value + 1, normal.replay, "suspect"},
      {"DayAhead", "scoreOdyssee", odyssee.value + 1, odyssee.replay, "suspect"},
      {"Garbage", "scoreExpert", expert.value, "{\"version\":1,\"mode\":", "suspect"},
      // Every step legal, but the run it plays has not ended.
      {"Shortened", "scoreNormal", normal.value,
       Edited(normal.replay, [](json& r) { r["actions"].erase(r["actions"].size() - 1); }),
       "suspect"},
      // A saved board could hold anything: a run must start on a new one.
      {"Resumed", "scoreNormal", normal.value,
       Edited(normal.replay, [](json& r) { r["start"] = "{}"; }), "suspect"},
  };
  for (const sh::server::VerifyMode mode :
       {sh::server::VerifyMode::reject, sh::server::VerifyMode::flag,
        sh::server::VerifyMode::off}) {
    const bool off = mode == sh::server::VerifyMode::off;
    SCOPED_TRACE(static_cast<int>(mode));
    options_.verifyReplays = mode;
    StartServer();
    LogCapture quiet;
    std::map<std::string, std::vector<std::string>> expected;
    for (const Case& c : cases) {
      // Each mode's players are new ones: a board keeps a player's best.
      const std::string alias = std::string(c.alias) + std::to_string(static_cast<int>(mode));
      const HttpReply reply = Send(c.board, SignedIn(alias), c.value, c.replay);
      // Kept whatever it carries: a game whose score is refused would send it for ever.
      EXPECT_EQ(reply.status, 200) << c.alias << ": " << reply.body;
      EXPECT_EQ(reply.body, std::string("stored\n") + (off ? "unverified" : c.state) + "\n")
          << c.alias;
      if (off || std::string(c.state) == "verified") expected[c.board].push_back(alias);
    }
    for (const char* board : {"scoreNormal", "scoreExpert", "scoreOdyssee"}) {
      std::vector<std::string> names;
      for (const std::string& alias : Shown(board))
        if (alias.back() == '0' + static_cast<int>(mode)) names.push_back(alias);
      std::sort(expected[board].begin(), expected[board].end());
      EXPECT_EQ(names, expected[board]) << board;
    }
    // Out of sight, but kept.
    size_t kept = 0;
    for (const char* board : {"scoreNormal", "scoreExpert", "scoreOdyssee"})
      for (const auto& row : server_->storage()->TopScores(board, 100, false))
        if (row.alias.back() == '0' + static_cast<int>(mode)) ++kept;
    EXPECT_EQ(kept, cases.size());
    StopServer();
  }
}

// A run closed and opened again is one replay: each piece after a resume goes on from the board
// the pieces before it left saved, so a piece played on from any other board does not prove it.
TEST_P(ScoreVerificationTest, AResumedRunIsProvenPieceByPiece) {
  const ScoredRun& resumed = Resumed();
  const ScoredRun& elsewhere = ResumedElsewhere();
  ASSERT_FALSE(::testing::Test::HasFailure());
  ASSERT_NE(resumed.replay, elsewhere.replay);
  struct Case {
    const char* alias;
    std::string replay;
    const char* state;
  };
  const std::vector<Case> cases{
      // Closed and opened again twice: each piece goes on from the board the one before left.
      {"ResumedTwice", resumed.replay, "verified"},
      // A middle piece played on from another board than the first piece left.
      {"ForgedMiddle", WithMiddlePieceOf(resumed.replay, elsewhere.replay), "suspect"},
      // The first piece's last action moved past its resume: the run goes on from the board a
      // turn earlier, where what follows does not fit.
      {"ResumedEarlier",
       Edited(resumed.replay,
              [](json& r) {
                for (size_t i = 1; i < r["actions"].size(); ++i)
                  if (r["actions"][i]["action"] == "resume") {
                    std::swap(r["actions"][i - 1], r["actions"][i]);
                    break;
                  }
              }),
       "suspect"},
      {"ResumedAfterTheEnd",
       Edited(resumed.replay,
              [](json& r) {
                r["actions"].push_back({{"action", "resume"}, {"engineSeed", 5}});
              }),
       "suspect"},
  };
  options_.verifyReplays = sh::server::VerifyMode::reject;
  StartServer();
  LogCapture quiet;
  for (const Case& c : cases) {
    const HttpReply reply = Send("scoreNormal", SignedIn(c.alias), resumed.value, c.replay);
    EXPECT_EQ(reply.status, 200) << c.alias << ": " << reply.body;
    EXPECT_EQ(reply.body, std::string("stored\n") + c.state + "\n") << c.alias;
  }
  EXPECT_EQ(Shown("scoreNormal"), std::vector<std::string>{"ResumedTwice"});
}

// A score that found no checker is queued in the database; a server started again checks it
// and the score then appears.
TEST_P(ScoreVerificationTest, AQueuedScoreIsCheckedAfterARestart) {
  options_.verifyReplays = sh::server::VerifyMode::reject;
  options_.replayChecker = (dir_.path() / "no-such-checker").string();
  StartServer();
  LogCapture quiet;
  const std::string id = SignedIn("Queued");
  const HttpReply reply = Send("scoreNormal", id, Normal().value, Normal().replay);
  EXPECT_EQ(reply.body, "stored\npending\n");
  EXPECT_TRUE(Shown("scoreNormal").empty()) << "not shown before it is proven";
  StopServer();
  options_.replayChecker = SH_SERVER_EXE;
  StartServer();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Shown("scoreNormal").empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(Shown("scoreNormal"), std::vector<std::string>{"Queued"});
  EXPECT_TRUE(server_->storage()->PendingScoreChecks(10).empty());
}

// The game asks with its id and gets its own row too, wherever it ranks; an old client that
// does not ask reads the same board as before.
TEST_P(ScoreVerificationTest, TheAskersOwnRowComesWithItsRank) {
  StartServer();
  sh::server::Storage& storage = *server_->storage();
  std::vector<std::string> ids;
  for (int i = 0; i < 33; ++i) {
    ids.push_back(SignedIn("P" + std::to_string(i)));
    storage.SubmitScore(ids.back(), "scoreExpert", 100000 - i, true);
  }
  // A better claim nobody proved does not move the row.
  storage.SubmitScore(ids[32], "scoreExpert", 2000000, false);
  const std::string board = "/services/leaderboards/scoreExpert";
  struct Case {
    std::string query;
    std::optional<json> player;
  };
  const std::vector<Case> cases{
      {"", std::nullopt},
      {"?userID=" + ids[32], json{{"rank", 33}, {"alias", "P32"}, {"value", 100000 - 32}}},
      {"?userID=" + ids[0], json{{"rank", 1}, {"alias", "P0"}, {"value", 100000}}},
      {"?userID=" + std::string(32, 'f'), std::nullopt},
  };
  for (const Case& c : cases) {
    const HttpReply reply = client_->Get(board + c.query);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const json doc = json::parse(reply.body);
    EXPECT_EQ(doc["scores"].size(), 30u) << c.query;
    EXPECT_EQ(doc["scores"][29]["rank"], 30);
    if (c.player)
      EXPECT_EQ(doc["player"], *c.player) << c.query;
    else
      EXPECT_FALSE(doc.contains("player")) << c.query;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreVerificationTest, ::testing::ValuesIn(kBackends));

}  // namespace
}  // namespace sh::test
