#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "sim/SimServer.h"

namespace sh {
namespace {

using nlohmann::json;

json Reply(SimServer& server, const std::string& line) {
  const json reply = json::parse(server.Handle(line), nullptr, false);
  EXPECT_FALSE(reply.is_discarded()) << "every reply is one JSON value";
  return reply;
}

TEST(SimServer, BadRequestsGetAnErrorReplyAndKeepTheBoard) {
  SimServer server;
  EXPECT_NE(Reply(server, R"({"cmd":"state"})")["error"].get<std::string>().find("no board"),
            std::string::npos);
  const json board = Reply(server, R"({"cmd":"new","engineSeed":3})");
  ASSERT_TRUE(board.contains("gameState")) << board.dump();
  const std::string before = Reply(server, R"({"cmd":"state"})").dump();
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
  for (const char* name : {"leap", "bash", "throw", "dash", "hook"})
    ASSERT_TRUE(legal.contains(name)) << name;
  ASSERT_FALSE(legal["leap"].empty());
  const int x = legal["leap"][0][0];
  const int y = legal["leap"][0][1];
  json act = {{"cmd", "act"}, {"action", "leap"}, {"x", x}, {"y", y}, {"stop", "hero"}};
  const json after = Reply(server, act.dump());
  ASSERT_TRUE(after.contains("sim")) << after.dump();
  bool moved = false;
  for (const json& u : after["sim"]["units"])
    moved = moved || (u["kind"] == "player" && u["x"] == x && u["y"] == y);
  EXPECT_TRUE(moved);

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
  SimServer lean;
  for (size_t i = 0; i < requests.size(); ++i) {
    json request = requests[i];
    request["full"] = false;
    const json without = Reply(lean, request.dump());
    ASSERT_TRUE(withBoard[i].contains("gameState")) << withBoard[i].dump();
    EXPECT_FALSE(without.contains("gameState")) << request.dump();
    json expected = withBoard[i];
    expected.erase("gameState");
    EXPECT_EQ(without, expected) << request.dump();
  }
}

}  // namespace
}  // namespace sh
