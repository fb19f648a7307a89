// How the game reads a leaderboard answer: the player's own row is marked where it stands in the
// top, added after it when it ranks lower, and anything else in the member is ignored.
#include <gtest/gtest.h>

#include "platform/services/ServerGameServices.h"

namespace sh {
namespace {

TEST(LeaderboardAnswer, ThePlayersOwnRowIsMarkedOrAddedBelowTheTop) {
  const std::string top =
      R"("scores":[{"rank":1,"alias":"A","value":30},{"rank":2,"alias":"","value":20}])";
  struct Case {
    const char* name;
    std::string body;
    std::vector<int> ranks;  // of the rows read
    int marked;              // the marked row's rank, 0 for none
  };
  const std::vector<Case> cases{
      {"an older server", "{" + top + "}", {1, 2}, 0},
      {"in the top", "{" + top + R"(,"player":{"rank":2,"alias":"","value":20}})", {1, 2}, 2},
      {"below the top",
       "{" + top + R"(,"player":{"rank":57,"alias":"","value":3}})",
       {1, 2, 57},
       57},
      // The board moved between the server's two reads: no row is claimed that is not the player's.
      {"a rank that moved",
       "{" + top + R"(,"player":{"rank":2,"alias":"","value":25}})",
       {1, 2},
       0},
      {"a rank above the last row",
       "{" + top + R"(,"player":{"rank":1,"alias":"B","value":40}})",
       {1, 2},
       0},
      {"no rank", "{" + top + R"(,"player":{"alias":"","value":3}})", {1, 2}, 0},
      {"not a row", "{" + top + R"(,"player":"me"})", {1, 2}, 0},
  };
  for (const Case& c : cases) {
    const auto scores = LeaderboardScoresOf(c.body, 30);
    ASSERT_TRUE(scores.has_value()) << c.name;
    std::vector<int> ranks;
    int marked = 0;
    for (const LeaderboardScore& s : *scores) {
      ranks.push_back(s.Rank);
      if (s.isLocalPlayer) marked = marked ? -1 : s.Rank;
    }
    EXPECT_EQ(ranks, c.ranks) << c.name;
    EXPECT_EQ(marked, c.marked) << c.name;
  }
  // The cap holds for the top; the player's row comes on top of it.
  const auto capped =
      LeaderboardScoresOf("{" + top + R"(,"player":{"rank":9,"alias":"","value":1}})", 1);
  ASSERT_TRUE(capped.has_value());
  EXPECT_EQ(capped->size(), 2u);
  for (const std::string bad : {"", "[]", R"({"scores":{}})", R"({"scores":[{"rank":1}]})"})
    EXPECT_FALSE(LeaderboardScoresOf(bad, 30).has_value()) << bad;
}

}  // namespace
}  // namespace sh
