// The desktop game services: sign-in, cloud slot, leaderboards, achievements, promotion list.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "server/ServerFixture.h"

namespace sh::test {
namespace {

class GameServicesTest : public ServerFixture {
 protected:
  // A body that is not JSON gives a discarded value instead of an exception, because parse is
  // called with exceptions off. The status check is not fatal, so the parse runs even after a
  // wrong status.
  nlohmann::json Json(const HttpReply& reply) {
    EXPECT_EQ(reply.status, 200) << reply.body;
    return nlohmann::json::parse(reply.body, nullptr, false);
  }
  // Returns a new id already signed in under the alias, so that a test can go straight to the
  // service it is about.
  std::string SignedIn(const std::string& alias) {
    const std::string id = NewUserId();
    EXPECT_EQ(
        client_->Post("/services/signin", FormBody({{"userID", id}, {"alias", alias}})).status,
        200);
    return id;
  }
};

TEST_P(GameServicesTest, SignInNeedsAnIssuedId) {
  StartServer();
  const std::string id = NewUserId();
  const auto json =
      Json(client_->Post("/services/signin", FormBody({{"userID", id}, {"alias", "Åsa_99!"}})));
  EXPECT_EQ(json["userID"], id);
  EXPECT_EQ(json["alias"], "sa99") << "kept as the game cleans a name";
  // Signing in again without an alias keeps the one given.
  EXPECT_EQ(Json(client_->Post("/services/signin", "userID=" + id))["alias"], "sa99");
  // A name that would pose as another is refused, not cleaned into one.
  EXPECT_EQ(client_
                ->Post("/services/signin", FormBody({{"userID", id},
                                                     {"alias",
                                                      "\xe2\x80\xae"
                                                      "evil\xe2\x80\x8b"}}))
                .status,
            400);
  // An id the server has not issued is answered 401, while a form without an id, or with a bad
  // alias, is 400.
  EXPECT_EQ(client_->Post("/services/signin", "userID=" + std::string(32, '0')).status, 401);
  EXPECT_EQ(client_->Post("/services/signin", "alias=x").status, 400);
  EXPECT_EQ(client_->Post("/services/signin", FormBody({{"userID", id}, {"alias", "a\nb"}})).status,
            400);
  // %FF decodes to a single byte that is not valid UTF-8.
  EXPECT_EQ(client_->Post("/services/signin", "userID=" + id + "&alias=%FF").status, 400);
}

TEST_P(GameServicesTest, CloudSlotIsLastWriterWinsWithAVersion) {
  StartServer();
  const std::string id = SignedIn("A");
  const std::string slot = "/services/cloud?userID=" + id + "&key=KeloCloudSave";
  EXPECT_EQ(client_->Get(slot).status, 404);
  // The version counts accepted writes to the slot, starting at 1. The value comes back as the
  // text that was put, not as nested JSON.
  EXPECT_EQ(Json(client_->Put(slot, R"({"progress":5})"))["version"], 1);
  EXPECT_EQ(Json(client_->Put(slot, R"({"progress":7})"))["version"], 2);
  const auto read = Json(client_->Get(slot));
  EXPECT_EQ(read["value"], R"({"progress":7})");
  EXPECT_EQ(read["version"], 2);
  // Another player's slot of the same name is theirs alone.
  const std::string other = SignedIn("B");
  EXPECT_EQ(client_->Get("/services/cloud?userID=" + other + "&key=KeloCloudSave").status, 404);

  // One byte over 1 MiB is refused and exactly 1 MiB is stored, so the limit itself is still
  // allowed.
  const std::string big(1024 * 1024 + 1, 'x');
  EXPECT_EQ(client_->Put(slot, big).status, 413);
  EXPECT_EQ(client_->Put(slot, std::string(1024 * 1024, 'y')).status, 200);
  EXPECT_EQ(client_->Put(slot, "\xff\xfe").status, 400);
  EXPECT_EQ(client_->Put("/services/cloud?userID=" + id + "&key=a/b", "x").status, 400);
  EXPECT_EQ(client_->Put("/services/cloud?userID=" + std::string(32, '1') + "&key=k", "x").status,
            401);
  // Three writes were accepted: the two short ones and the one of 1 MiB. The 413 and 400 answers
  // must leave the version alone.
  EXPECT_EQ(Json(client_->Get(slot))["version"], 3);
}

TEST_P(GameServicesTest, LeaderboardsKeepEachPlayersBestTopThirty) {
  // How a board ranks, with every score shown: which scores are shown is the replay check's.
  options_.verifyReplays = sh::server::VerifyMode::off;
  StartServer();
  const std::string board = "/services/leaderboards/scoreNormal";
  std::vector<std::string> ids;
  // The values run from 13000 for P0 to 13034 for P34, from five players more than a board shows.
  for (int i = 0; i < 35; ++i) {
    ids.push_back(SignedIn("P" + std::to_string(i)));
    ASSERT_EQ(
        client_
            ->Post(board, FormBody({{"userID", ids.back()}, {"score", std::to_string(13000 + i)}}))
            .status,
        200);
  }
  // A worse value does not replace a player's best; a better one does. Ties: who got there first.
  EXPECT_EQ(client_->Post(board, "userID=" + ids[34] + "&score=1").status, 200);
  // P0 and P1 reach the same value, P0 first, so they take ranks 1 and 2. P34 is third with 13034,
  // which shows that its later 1 was accepted but did not lower its best.
  EXPECT_EQ(client_->Post(board, "userID=" + ids[0] + "&score=1012045").status, 200);
  EXPECT_EQ(client_->Post(board, "userID=" + ids[1] + "&score=1012045").status, 200);
  const auto json = Json(client_->Get(board));
  ASSERT_EQ(json["scores"].size(), 30u);
  EXPECT_EQ(json["scores"][0], (nlohmann::json{{"rank", 1}, {"alias", "P0"}, {"value", 1012045}}));
  EXPECT_EQ(json["scores"][1]["alias"], "P1");
  EXPECT_EQ(json["scores"][2], (nlohmann::json{{"rank", 3}, {"alias", "P34"}, {"value", 13034}}));
  EXPECT_EQ(json["scores"][29]["rank"], 30);
  // Boards are separate; only the three exist.
  EXPECT_TRUE(Json(client_->Get("/services/leaderboards/scoreExpert"))["scores"].empty());
  EXPECT_EQ(client_->Get("/services/leaderboards/scoreDaily").status, 404);
  // No run gives more than a win at depth 10 with a chain of 10000 (an odyssee: day 100000).
  for (const std::string bad :
       {"-5", "abc", "", "99999999999999999999", "9223372036854775807", "21010001"})
    EXPECT_EQ(client_->Post(board, "userID=" + ids[2] + "&score=" + bad).status, 400) << bad;
  EXPECT_EQ(
      client_->Post("/services/leaderboards/scoreOdyssee", "userID=" + ids[2] + "&score=100001")
          .status,
      400);
}

TEST_P(GameServicesTest, AchievementsAreTheGamesSevenOncePerPlayer) {
  StartServer();
  const std::string id = SignedIn("A");
  for (const std::string name : {"completeNormal", "completeExpert", "completeDaily", "flyingLeap",
                                 "doubleBomb", "killChain", "lure"})
    EXPECT_EQ(
        Json(client_->Post("/services/achievements", "userID=" + id + "&name=" + name))["added"],
        true);
  // A repeat is still answered 200, with added false, so sending an achievement again is no error.
  EXPECT_EQ(Json(client_->Post("/services/achievements", "userID=" + id + "&name=lure"))["added"],
            false);
  EXPECT_EQ(client_->Post("/services/achievements", "userID=" + id + "&name=cheater").status, 400);
  const auto list = Json(client_->Get("/services/achievements?userID=" + id))["achievements"];
  // Seven and not eight: neither the repeated lure nor the refused name added an entry.
  EXPECT_EQ(list.size(), 7u);
  EXPECT_TRUE(
      Json(client_->Get("/services/achievements?userID=" + SignedIn("B")))["achievements"].empty());
}

TEST_P(GameServicesTest, PromotionListIsTheGivenFileOr404) {
  StartServer();
  EXPECT_EQ(client_->Get("/CrossPromo/CrossPromoGameDataJson.txt").status, 404);
  // The option is changed while the server is down, so that the next start takes it up.
  StopServer();
  const auto path = dir_.path() / "promo.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the server starts.
  std::ofstream(path) << R"({"crossPromoGameData":[]})";
  options_.promoFile = path.string();
  StartServer();
  const HttpReply reply = client_->Get("/CrossPromo/CrossPromoGameDataJson.txt");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, R"({"crossPromoGameData":[]})");
}

INSTANTIATE_TEST_SUITE_P(Backends, GameServicesTest, ::testing::ValuesIn(kBackends));

}  // namespace
}  // namespace sh::test
