// The Share button's line and the run address it takes from the daily upload's answer.
#include <gtest/gtest.h>

#include "world/DailyTime.h"
#include "world/ShareLine.h"

namespace sh {
namespace {

// Each row pins which parts of the line are optional: a score of 0 leaves out the score clause, an
// empty address leaves out "watch it", and the date shows only in the daily rows.
TEST(ShareLineTest, NamesModeResultDepthChainAndWhereToWatch) {
  struct Case {
    // Rows fill this by position, so swapping depth, chain and score in ShareInfo would still
    // compile; the trailing practice flag may be omitted.
    ShareInfo info;
    std::string line;
  };
  // The date is printed as given: "2024-1-1" stays unpadded, while IsoDateText turns {2027, 1, 3}
  // into 2027-01-03.
  const std::vector<Case> cases{
      {{"daily", false, 4, 3, 0, "2026-12-24", "http://scores.example/run/12"},
       "Shield & Hook Daily 2026-12-24: fell at depth 4, chain 3 - watch it: "
       "http://scores.example/run/12"},
      {{"daily", true, 10, 12, 0, "2024-1-1", ""},
       "Shield & Hook Daily 2024-1-1: won at depth 10, chain 12"},
      {{"normal", true, 10, 5, 0, "", ""}, "Shield & Hook Normal: won at depth 10, chain 5"},
      {{"normal", true, 10, 5, 210005, "", ""},
       "Shield & Hook Normal: won at depth 10, chain 5, score 210005"},
      {{"daily", false, 4, 3, 14003, IsoDateText({2027, 1, 3}), ""},
       "Shield & Hook Daily 2027-01-03: fell at depth 4, chain 3, score 14003"},
      {{"daily", true, 10, 9, 210009, "2026-12-28", "", true},
       "Shield & Hook Daily 2026-12-28 (practice): won at depth 10, chain 9, score 210009"},
      {{"expert", false, 3, 0, 0, "", ""}, "Shield & Hook Expert: fell at depth 3, chain 0"},
      {{"odysee", false, 2, 7, 0, "", ""}, "Shield & Hook Odyssey: fell at depth 2, chain 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShareLine(c.info), c.line);
}

TEST(ShareLineTest, OnlyAVerifiedStoredRunGivesAnAddress) {
  const std::string base = "http://127.0.0.1:8080/";
  // An id must be plain digits, so "12/../../x" cannot alter the path, and the 19-digit id is
  // refused although it would fit a signed 64-bit integer.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"stored\nrun 12 verified\n", "http://127.0.0.1:8080/run/12"},
      {"stored\nrun 12 unverified\n", ""},
      {"stored\nrun 12 suspect\n", ""},
      {"already stored\n", ""},
      {"stored\n", ""},
      {"stored\nrun 12/../../x verified\n", ""},
      {"stored\nrun 1234567890123456789 verified\n", ""},
      {"<html>502 Bad Gateway</html>", ""},
      {"", ""},
  };
  // Streaming the answer identifies the failing row.
  for (const auto& [answer, url] : cases) EXPECT_EQ(RunUrlFromUpload(base, answer), url) << answer;
}

}  // namespace
}  // namespace sh
