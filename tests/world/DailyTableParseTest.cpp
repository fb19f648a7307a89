// Reading the day's table as servers old and new answer it, and as a hostile one might.
#include <gtest/gtest.h>

#include <string>

#include "world/DailyProtocol.h"

namespace sh {
namespace {

// One row with `extra` members after the ones every server sends.
std::string Row(const std::string& name, const std::string& extra = "") {
  // The `extra` text must bring its own leading comma, because it is pasted between the closing
  // quote of the name and the closing brace.
  return R"({"result":1,"depth":4,"score":2,"combinedScore":14002,"deathtype":"lava",)"
         R"("playername":")" +
         name + "\"" + extra + "}";
}

TEST(DailyTableParse, OnlyARowTheServerVerifiedWithAPlausibleRunNumberCanBeWatched) {
  struct Case {
    const char* extra;
    // The expected run number, where 0 means the row can't be watched.
    int64_t run;
  };
  // Only the JSON literal true counts as verified, so the text "true" and the number 1 both give
  // 0. The run must be a positive whole number: eighteen nines still pass, one more gives 0.
  // 18446744073709551615 is 2^64 - 1, which doesn't fit an int64_t and would turn into -1 if it
  // were merely cast.
  const Case cases[] = {
      {"", 0},  // a server from before watching
      {R"(,"verified":true,"run":7)", 7},
      {R"(,"verified":true,"run":999999999999999999)", 999999999999999999},
      {R"(,"verified":false,"run":7)", 0},
      {R"(,"verified":"true","run":7)", 0},
      {R"(,"verified":1,"run":7)", 0},
      {R"(,"verified":true)", 0},
      {R"(,"verified":true,"run":0)", 0},
      {R"(,"verified":true,"run":-3)", 0},
      {R"(,"verified":true,"run":1000000000000000000)", 0},
      {R"(,"verified":true,"run":18446744073709551615)", 0},
      {R"(,"verified":true,"run":7.5)", 0},
      {R"(,"verified":true,"run":"7")", 0},
      {R"(,"verified":true,"run":[7])", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    const auto table = ParseDailyTable(R"({"scores":[)" + Row("Ann", c.extra) + "]}");
    // A bad run number costs the row its run and nothing else: the table still parses, and name
    // and score stay readable.
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->rows.size(), 1u);
    EXPECT_EQ(table->rows[0].run, c.run);
    EXPECT_EQ(table->rows[0].score.playername, "Ann");
    EXPECT_EQ(table->rows[0].score.combinedScore, 14002);
  }
}

TEST(DailyTableParse, TheOwnRowIsTakenOnlyWhenTheServerPlacedItSoundly) {
  struct Case {
    const char* name;
    std::string player;
    int rank;
    // Cases that leave this out expect an own row without a run to watch.
    int64_t run = 0;
  };
  // A refused placement always shows as rank 0. 4000000000 is above the largest 32-bit int, so it
  // has to be refused before it is narrowed to the int rank.
  const Case cases[] = {
      {"placed", R"(,"player":{"rank":61,"row":)" + Row("Me") + "}", 61},
      {"placed and watchable",
       R"(,"player":{"rank":2,"row":)" + Row("Me", R"(,"verified":true,"run":9)") + "}", 2, 9},
      {"none", "", 0},
      {"rank zero", R"(,"player":{"rank":0,"row":)" + Row("Me") + "}", 0},
      {"rank negative", R"(,"player":{"rank":-1,"row":)" + Row("Me") + "}", 0},
      {"rank beyond any day", R"(,"player":{"rank":4000000000,"row":)" + Row("Me") + "}", 0},
      {"rank as text", R"(,"player":{"rank":"61","row":)" + Row("Me") + "}", 0},
      {"no row", R"(,"player":{"rank":61})", 0},
      {"row not a score", R"(,"player":{"rank":61,"row":{"depth":"deep"}})", 0},
      {"player not an object", R"(,"player":[61])", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ann's row carries "verified" even though it is false. That member alone is enough for
    // placesOwnRow, as the "none" case shows by sending no player at all.
    const auto table = ParseDailyTable(R"({"scores":[)" + Row("Ann", R"(,"verified":false)") + "]" +
                                       c.player + "}");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->rows.size(), 1u);
    EXPECT_TRUE(table->placesOwnRow);
    EXPECT_EQ(table->ownRank, c.rank);
    EXPECT_EQ(table->own.run, c.run);
    // The own name is checked only for an accepted rank; with rank 0 the test expects nothing of
    // it.
    if (c.rank > 0) {
      EXPECT_EQ(table->own.score.playername, "Me");
    }
  }
  // Rows without the later members: the server answered the whole day, the game finds its row.
  const auto old = ParseDailyTable(R"({"scores":[)" + Row("Ann") + "]}");
  ASSERT_TRUE(old.has_value());
  EXPECT_FALSE(old->placesOwnRow);
}

TEST(DailyTableParse, WhatIsNoTableIsNone) {
  // The last body is cut off in the middle of the array, so rows must not be handed out from an
  // incomplete answer.
  for (const std::string body :
       {"", "<html></html>", "[]", R"({"scores":{}})", R"({"score":[]})", R"({"scores":[)"})
    EXPECT_FALSE(ParseDailyTable(body).has_value()) << body;
}

}  // namespace
}  // namespace sh
