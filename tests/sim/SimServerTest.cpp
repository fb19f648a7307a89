#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "board/GameController.h"
#include "sim/BoardPrinter.h"
#include "sim/Bot.h"
#include "sim/Replay.h"
#include "sim/RunRecorder.h"
#include "sim/SimServer.h"
#include "support/ScratchDir.h"

namespace sh {
namespace {

using nlohmann::json;

// Parses with exceptions off, so a reply that isn't JSON is recorded as a failure and comes back
// as a discarded value. The check is an EXPECT because a gtest ASSERT can't be used in a function
// that returns a value.
json Reply(SimServer& server, const std::string& line) {
  const json reply = json::parse(server.Handle(line), nullptr, false);
  EXPECT_FALSE(reply.is_discarded()) << "every reply is one JSON value";
  return reply;
}

TEST(SimServer, BadRequestsGetAnErrorReplyAndKeepTheBoard) {
  SimServer server;
  // Nothing is open yet, so even a well-formed "state" must be refused.
  EXPECT_NE(Reply(server, R"({"cmd":"state"})")["error"].get<std::string>().find("no board"),
            std::string::npos);
  const json board = Reply(server, R"({"cmd":"new","engineSeed":3})");
  ASSERT_TRUE(board.contains("gameState")) << board.dump();
  // The json type keeps object keys sorted, so equal values dump to equal text and the strings can
  // be compared directly.
  const std::string before = Reply(server, R"({"cmd":"state"})").dump();
  // The lines go from text that isn't JSON, through wrong shapes and unknown names, to well-formed
  // requests with one bad or missing value. The 1e9 is valid JSON but far off the 10 by 10 board.
  const char* bad[] = {
      "garbage",
      "[]",
      R"({"cmd":7})",
      R"({"cmd":"fly"})",
      R"({"cmd":"act","action":"fly","x":1,"y":1})",
      R"({"cmd":"act","action":"leap"})",
      R"({"cmd":"act","action":"leap","x":-1,"y":1})",
      R"({"cmd":"act","action":"leap","x":1,"y":1e9})",
      R"({"cmd":"act","action":"leap","x":0,"y":0})",
      R"({"cmd":"act","action":"leap","x":6,"y":1,"stop":"enemy"})",
      R"({"cmd":"retry"})",
      R"({"cmd":"new","mode":"chess"})",
      R"({"cmd":"new","engineSeed":"three"})",
      R"({"cmd":"load","mode":"normal"})",
      R"({"cmd":"load","mode":"normal","state":"{broken"})",
      R"({"cmd":"state","full":1})",
      R"({"cmd":"act","action":"leap","x":6,"y":1,"full":"no"})",
  };
  for (const char* line : bad) {
    const json reply = Reply(server, line);
    EXPECT_TRUE(reply.contains("error")) << line << " -> " << reply.dump();
  }
  // A refused new or load keeps the board in play; a refused act changes nothing.
  EXPECT_EQ(Reply(server, R"({"cmd":"state"})").dump(), before);
  // Seed 3 again must give the board it gave at first, so the text in before is still the right
  // one to compare with after the refused leap.
  ASSERT_TRUE(Reply(server, R"({"cmd":"new","engineSeed":3})").contains("gameState"));
  EXPECT_TRUE(Reply(server, R"({"cmd":"act","action":"leap","x":0,"y":0})").contains("error"));
  EXPECT_EQ(Reply(server, R"({"cmd":"state"})").dump(), before);
}

// Lines a hostile or broken bot might send: each gets an error reply that says what is wrong,
// and the board in play goes on as if the line had never come.
TEST(SimServer, HostileLinesAreRefusedWithTheirReasonAndTheSessionPlaysOn) {
  SimServer server;
  const json board = Reply(server, R"({"cmd":"new","engineSeed":3})");
  ASSERT_TRUE(board.contains("gameState"));
  const std::string before = Reply(server, R"({"cmd":"state"})").dump();
  json wrongHealth = board["gameState"];
  wrongHealth["gameData"]["playerHealth"] = "3";
  json noRoom = board["gameState"];
  noRoom["gameData"]["ID"] = 2147483647;
  const std::string deep(20000, '[');
  struct Case {
    const char* what;
    std::string line;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"state nested 20000 deep",
       R"({"cmd":"load","mode":"normal","state":)" + deep + std::string(20000, ']') + "}",
       "nested deeper than 64 levels"},
      {"request nested 65 deep", std::string(65, '[') + std::string(65, ']'),
       "nested deeper than 64 levels"},
      {"unclosed nesting", R"({"cmd":"load","state":)" + deep, "nested deeper than 64 levels"},
      {"member of the wrong type",
       json{{"cmd", "load"}, {"mode", "normal"}, {"state", wrongHealth}}.dump(),
       "not a saved board: member \"gameData.playerHealth\" must be a 32-bit integer"},
      {"id counter with no room left",
       json{{"cmd", "load"}, {"mode", "normal"}, {"state", noRoom}}.dump(),
       "not a saved board: id counter 2147483647 leaves no room"},
      {"new in no mode", R"({"cmd":"new","mode":"chess"})", "unknown mode 'chess'"},
      {"a new followed by a NUL and junk", std::string(R"({"cmd":"new"})") + '\0' + "junk",
       "no NUL byte"},
      // The simulator's own print of a board, {"gameState": ..., "sim": ...}, read in one go.
      {"printed board, its board a text with a wrong member",
       json{{"cmd", "load"},
            {"mode", "normal"},
            {"state", json{{"gameState", wrongHealth.dump()}, {"sim", board["sim"]}}}}
           .dump(),
       "not a saved board: member \"gameData.playerHealth\" must be a 32-bit integer"},
      {"printed board, its board a number",
       json{{"cmd", "load"}, {"mode", "normal"}, {"state", json{{"gameState", 7}}}}.dump(),
       "\"gameState\" must be a saved board"},
      {"printed board after the run ended",
       json{{"cmd", "load"}, {"mode", "normal"}, {"state", json{{"gameState", nullptr}}}}.dump(),
       "its \"gameState\" is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const json reply = Reply(server, c.line);
    ASSERT_TRUE(reply.contains("error")) << reply.dump().substr(0, 200);
    EXPECT_NE(reply["error"].get<std::string>().find(c.reason), std::string::npos)
        << reply["error"];
    EXPECT_EQ(Reply(server, R"({"cmd":"state"})").dump(), before);
  }
  const json legal = Reply(server, R"({"cmd":"legal"})");
  ASSERT_FALSE(legal["leap"].empty());
  json act = {
      {"cmd", "act"}, {"action", "leap"}, {"x", legal["leap"][0][0]}, {"y", legal["leap"][0][1]}};
  EXPECT_TRUE(Reply(server, act.dump()).contains("sim")) << "the kept board still plays";
}

TEST(SimServer, LegalCellsPlayAndAStateLoadsBack) {
  SimServer server;
  Reply(server, R"({"cmd":"new","engineSeed":3})");
  const json legal = Reply(server, R"({"cmd":"legal"})");
  // Every action has its key in the reply, even if its list may be empty; only leap must offer a
  // cell here.
  for (const char* name : {"leap", "bash", "throw", "dash", "hook"})
    ASSERT_TRUE(legal.contains(name)) << name;
  ASSERT_FALSE(legal["leap"].empty());
  const int x = legal["leap"][0][0];
  const int y = legal["leap"][0][1];
  json act = {{"cmd", "act"}, {"action", "leap"}, {"x", x}, {"y", y}, {"stop", "hero"}};
  const json after = Reply(server, act.dump());
  ASSERT_TRUE(after.contains("sim")) << after.dump();
  // Looks in the reply to the act itself, so it must already show the hero on the chosen cell.
  bool moved = false;
  for (const json& u : after["sim"]["units"])
    moved = moved || (u["kind"] == "player" && u["x"] == x && u["y"] == y);
  EXPECT_TRUE(moved);

  // This server has had no board, so everything it reports comes from the loaded state. The saved
  // board is a new one with seed 5, not the one just played.
  SimServer other;
  const json saved = Reply(server, R"({"cmd":"new","engineSeed":5})")["gameState"];
  json load = {{"cmd", "load"}, {"mode", "normal"}, {"engineSeed", 5}, {"state", saved}};
  const json loaded = Reply(other, load.dump());
  ASSERT_TRUE(loaded.contains("gameState")) << loaded.dump();
  EXPECT_EQ(loaded["gameState"], saved);
}

// A bot that does not read the saved board asks for replies without it: the same reply, minus
// that one member, from every command that answers with the board; the default keeps it.
TEST(SimServer, FullFalseLeavesOutTheSavedBoardAndNothingElse) {
  // The act request is added later, because its cell has to come from a "legal" reply.
  std::vector<json> requests = {{{"cmd", "new"}, {"engineSeed", 3}}, {{"cmd", "state"}}};
  std::vector<json> withBoard;
  {
    SimServer server;
    for (const json& r : requests) withBoard.push_back(Reply(server, r.dump()));
    const json legal = Reply(server, R"({"cmd":"legal"})");
    ASSERT_FALSE(legal["leap"].empty());
    requests.push_back({{"cmd", "act"},
                        {"action", "leap"},
                        {"x", legal["leap"][0][0]},
                        {"y", legal["leap"][0][1]}});
    withBoard.push_back(Reply(server, requests.back().dump()));
    EXPECT_TRUE(Reply(server, R"({"cmd":"state","full":true})").contains("gameState"));
  }
  // Gets the same requests in the same order from the same seed, so reply i here matches
  // withBoard[i]. It isn't sent the "legal" and the extra "state" that the first server got, so
  // those must not alter the game either.
  SimServer lean;
  for (size_t i = 0; i < requests.size(); ++i) {
    json request = requests[i];
    request["full"] = false;
    const json without = Reply(lean, request.dump());
    ASSERT_TRUE(withBoard[i].contains("gameState")) << withBoard[i].dump();
    EXPECT_FALSE(without.contains("gameState")) << request.dump();
    // Removing gameState from the full reply must give exactly the short one, so a missing or
    // extra member elsewhere fails too.
    json expected = withBoard[i];
    expected.erase("gameState");
    EXPECT_EQ(without, expected) << request.dump();
  }
}

// The board a reply shows: cells, units and the run, without the events that led there and
// without the ids, which the window's board counts on from the day before.
json BoardOf(json reply) {
  json board = std::move(reply["sim"]);
  board.erase("events");
  for (const char* list : {"cells", "units"})
    for (json& item : board[list]) item.erase("id");
  return board;
}

// An act that ends an odyssee day goes on, as the window does, to the board the window plays
// next: after a day cleared with its goal, day 2 on the seed the window's recorder gives it,
// the same board the window shows once its own end of the day has played out.
TEST(SimServer, AnActThatClearsAnOdysseeDayGoesOnToTheBoardTheWindowPlaysNext) {
  constexpr uint64_t kSeed = 1;  // the bot clears day 1 at its first attempt on this seed
  SimServer server;
  const json first = Reply(server, R"({"cmd":"new","mode":"odysee","day":1,"engineSeed":1})");
  ASSERT_EQ(first["sim"]["run"]["odyseeDay"], 1) << first.dump();

  // The bot plays on a board of its own; each of its actions goes to the server too.
  SimSession mirror;
  std::string error;
  ASSERT_TRUE(mirror.New({.mode = "odysee", .engineSeed = kSeed, .day = 1}, error)) << error;
  BotPlayer bot;
  std::vector<ReplayStep> steps;
  json reply;
  long long lookAheads = 0;
  while (!mirror.RunOver() && steps.size() < 200) {
    ReplayStep step;
    ASSERT_TRUE(bot.Choose(mirror, "odysee", kSeed, 1, step, lookAheads));
    ASSERT_TRUE(mirror.Act(step.action, step.x, step.y, false, error)) << error;
    steps.push_back(step);
    const json act = {{"cmd", "act"},
                      {"action", SimSession::kActionNames[static_cast<size_t>(step.action)]},
                      {"x", step.x},
                      {"y", step.y}};
    reply = Reply(server, act.dump());
    ASSERT_FALSE(reply.contains("error")) << reply.dump();
    EXPECT_EQ(reply.contains("dayEnded"), mirror.RunOver()) << "step " << steps.size();
  }
  const GameController& day1 = mirror.game().gc();
  ASSERT_TRUE(day1.runWon && day1.maxChainedKill >= day1.odyseeData->goal)
      << "the fixture: the bot should clear day 1 with its goal on this seed";

  const json& ended = reply["dayEnded"];
  EXPECT_EQ(ended["sim"]["run"]["over"], true);
  EXPECT_EQ(ended["sim"]["run"]["odyseeDay"], 1);
  EXPECT_EQ(ended["sim"]["run"]["maxChainedKill"], day1.maxChainedKill);
  EXPECT_FALSE(ended["sim"]["events"].empty()) << "the last act's events stay with its board";
  const uint64_t nextSeed = ended["engineSeed"].get<uint64_t>();
  EXPECT_EQ(nextSeed, NextRunSeed(kSeed));
  EXPECT_EQ(reply["sim"]["run"]["odyseeDay"], 2);
  EXPECT_EQ(reply["sim"]["run"]["over"], false);
  const json legal = Reply(server, R"({"cmd":"legal"})");
  bool offered = false;
  for (const auto& [kind, cells] : legal.items()) offered = offered || !cells.empty();
  EXPECT_TRUE(offered) << "day 2 plays on";

  // The window: the same taps with the window's recorder seeding each run, and the board
  // left to end the day and start the next one by itself.
  test::ScratchDir folder("shieldhook-odyssee-days");
  int runs = 0;
  RunRecorder recorder(folder.path(), [&] { return runs++ == 0 ? kSeed : nextSeed; });
  recorder.Attach();
  SimSession window;
  ASSERT_TRUE(window.New({.mode = "odysee", .engineSeed = kSeed, .day = 1}, error)) << error;
  for (const ReplayStep& step : steps)
    ASSERT_TRUE(window.Act(step.action, step.x, step.y, false, error)) << error;
  GameController* next = nullptr;
  auto nextDay = [&] {
    next = GameController::Instance;
    return next && next->odyseeData && next->odyseeData->day == 2 && window.game().IsHeroTurn();
  };
  ASSERT_TRUE(window.game().engine().RunUntil(nextDay, 60 * 60));
  EXPECT_EQ(runs, 2) << "each attempt at a day is a run of its own";
  ASSERT_TRUE(recorder.Current().has_value());
  EXPECT_EQ(recorder.Current()->options.engineSeed, nextSeed);
  EXPECT_EQ(recorder.Current()->options.day, 2);
  EXPECT_EQ(BoardOf(json::parse(BoardReplyJson(*next, false, false))),
            BoardOf(Reply(server, R"({"cmd":"state"})")));
}

}  // namespace
}  // namespace sh
