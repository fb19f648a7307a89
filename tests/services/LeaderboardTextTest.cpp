#include <gtest/gtest.h>

#include "services/LeaderboardText.h"

namespace sh {
namespace {

TEST(LeaderboardText, CombinedScoresSplitIntoChainAndDepth) {
  struct Case {
    const char* board;
    int64_t value;
    const char* score;
    const char* depth;
    bool showScore;
  };
  const Case cases[] = {
      {"scoreNormal", 1012045, "45", "012", true},  // leading zeros drop from the chain only
      {"scoreNormal", 210005, "5", "10", true},     // a win on depth 10 with chain 5
      {"scoreExpert", 13012, "12", "3", true},
      {"scoreExpert", 2101234, "234", "101", true},  // a chain past 999 spills into the depth
      {"scoreOdyssee", 42, "", "42", false},         // odyssee days are plain numbers
      {"scoreNormal", 7, "7", "", true},             // too short to split: shown whole
      {"scoreNormal", -3, "-3", "", true},
  };
  for (const Case& c : cases) {
    LeaderboardRowText row = MakeRowText(2, c.board, c.value, "x");
    EXPECT_EQ(row.rank, "3.");
    EXPECT_EQ(row.score, c.score) << c.value;
    EXPECT_EQ(row.depth, c.depth) << c.value;
    EXPECT_EQ(row.showScore, c.showScore) << c.value;
  }
}

TEST(LeaderboardText, AliasesKeepOnlyLettersDigitsAndSpaces) {
  const std::pair<const char*, const char*> cases[] = {
      {"\xC3\x85sa_99!", "sa99"},  // "Åsa_99!"
      {"Kelo Player 7", "Kelo Player 7"},
      {"<script>x</script>", "scriptxscript"},
      {"\xE5\x8B\x87\xE8\x80\x85", ""},  // a name in another script has nothing left
      {"", ""},
  };
  for (const auto& [alias, shown] : cases) EXPECT_EQ(CleanAlias(alias), shown) << alias;
}

}  // namespace
}  // namespace sh
