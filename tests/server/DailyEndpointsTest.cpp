// The daily protocol against a real server: what the game sends and reads, byte for byte.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "platform/engine/Log.h"
#include "server/ServerFixture.h"

namespace sh::test {
namespace {

// Each test runs once for every entry of kBackends, so the expectations hold for all of them
// alike. A test sets now_ and options_ before StartServer, then talks to the server through
// client_.
class DailyEndpointsTest : public ServerFixture {};

TEST_P(DailyEndpointsTest, TimeIsFourteenDigitsOfServerUtc) {
  // The second has one digit so that the padding shows. The answer runs day, month, year, hour,
  // minute, second: 31 12 2023 23 00 05.
  now_ = Utc(2023, 12, 31, 23, 0, 5);
  StartServer();
  const HttpReply reply = client_->Get("/time.php");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "31122023230005");
}

TEST_P(DailyEndpointsTest, IdsAreFreshRandomHexAndKnownToUploads) {
  StartServer();
  std::set<std::string> ids;
  for (int i = 0; i < 20; ++i) {
    const std::string id = NewUserId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 20u);
  // RunForm takes the id, result, depth, chain, date and name. The 32 letters a below have the
  // shape of an id but were not issued, so only that can refuse them.
  EXPECT_EQ(Upload(RunForm(*ids.begin(), 2, 7, 4, "2024-3-7", "Jo")).status, 200);
  const HttpReply unknown = Upload(RunForm(std::string(32, 'a'), 2, 7, 4, "2024-3-7", "Jo"));
  EXPECT_EQ(unknown.status, 400);
  EXPECT_EQ(unknown.body, "unknown userID\n");
  EXPECT_EQ(Table(2024, 3, 7).size(), 1u);
}

TEST_P(DailyEndpointsTest, TableIsTheStoredRunsInTheGamesShape) {
  StartServer();
  const std::string id = NewUserId();
  // The game's form: a depth-10 win with chain 12, the name as typed.
  ASSERT_EQ(Upload(RunForm(id, 2, 10, 12, "2024-3-7", "Jo Doe!", "spike")).status, 200);
  const HttpReply reply = client_->Get("/Daily/displayDailyScores.php?year=2024&month=3&day=7");
  EXPECT_EQ(reply.status, 200);
  // combinedScore is digits set side by side, not a sum: the result, the depth, then the chain
  // padded to at least three digits. Here 2, 10 and 012 give 210012.
  EXPECT_EQ(reply.body, R"({"scores":[{"result":2,"depth":10,"score":12,"combinedScore":210012,)"
                        R"("deathtype":"spike","playername":"JoDoe","verified":false}]})");
  EXPECT_EQ(client_->Get("/Daily/displayDailyScores.php?year=2024&month=3&day=8").body,
            R"({"scores":[]})");
}

TEST_P(DailyEndpointsTest, FieldsMayComeInAnyOrder) {
  StartServer();
  Fields form = RunForm(NewUserId(), 1, 3, 120, "2024-3-7", "Ann");
  // The body now lists the fields last to first, so a server reading them by position would fail.
  // Result 1, depth 3 and chain 120 must still give 13120.
  std::reverse(form.begin(), form.end());
  EXPECT_EQ(Upload(form).status, 200);
  EXPECT_EQ(Table(2024, 3, 7), (std::vector<std::pair<std::string, int64_t>>{{"Ann", 13120}}));
}

TEST_P(DailyEndpointsTest, BadUploadsAreRefusedWithAReasonAndStoreNothing) {
  StartServer();
  const std::string id = NewUserId();
  struct Case {
    std::string field;
    std::string value;  // "" with drop: the field is left out
    bool drop;
    std::string reason;
  };
  // Each case changes one field of a good form whose combinedScore is 27004, so 0027004 is refused
  // for its spelling although the number is equal. Result 3 or depth 11 no longer match 27004
  // either, yet the reason must name the field itself, so the range checks have to come before the
  // comparison.
  const std::vector<Case> cases{
      {"userID", "", true, "missing field userID"},
      {"result", "3", false, "result must be"},
      {"result", "0", false, "result must be"},
      {"depth", "0", false, "depth must be"},
      {"depth", "11", false, "depth must be"},
      {"depth", "+5", false, "depth must be"},
      {"score", "10001", false, "score must be"},
      {"score", "-1", false, "score must be"},
      {"score", "4 ", false, "score must be"},
      {"combinedScore", "27005", false, "combinedScore does not match"},
      {"combinedScore", "0027004", false, "combinedScore does not match"},
      {"deathtype", "drowned", false, "deathtype must be"},
      {"deathtype", "Lava", false, "deathtype must be"},
      {"date", "2024-2-30", false, "date must be a real day"},
      {"date", "2024/3/7", false, "date must be a real day"},
      {"date", "2024-3-7x", false, "date must be a real day"},
      {"date", "2024-3-9", false, "more than a day away"},
      {"date", "2024-3-5", false, "more than a day away"},
      {"username", std::string(33, 'a'), false, "longer than 32"},
      {"extra", "1", false, "unknown field extra"},
  };
  for (const Case& c : cases) {
    Fields form = RunForm(id, 2, 7, 4, "2024-3-7", "Jo");
    std::erase_if(form, [&](const auto& f) { return c.drop && f.first == c.field; });
    // Tells a field the form already has, whose value is swapped in place, from one it lacks. Only
    // extra is lacking here, so it is appended.
    bool replaced = false;
    for (auto& f : form)
      if (f.first == c.field && !c.drop) f.second = c.value, replaced = true;
    if (!replaced && !c.drop) form.emplace_back(c.field, c.value);
    LogCapture quiet;
    const HttpReply reply = Upload(form);
    EXPECT_EQ(reply.status, 400) << c.field << "=" << c.value;
    EXPECT_NE(reply.body.find(c.reason), std::string::npos) << c.field << ": " << reply.body;
    EXPECT_EQ(std::count(reply.body.begin(), reply.body.end(), '\n'), 1) << reply.body;
    EXPECT_TRUE(quiet.Contains("Rejected daily upload")) << c.field;
  }
  // Forms that do not parse: a broken escape, a field twice, a field without a name.
  const std::string good = FormBody(RunForm(id, 2, 7, 4, "2024-3-7", "Jo"));
  for (const std::string& broken : {good + "&x=%zz", good + "&userID=" + id, good + "&=5"}) {
    LogCapture quiet;
    EXPECT_EQ(client_->Post("/Daily/uploadDailyScore.php?", broken).status, 400) << broken;
  }
  EXPECT_TRUE(Table(2024, 3, 7).empty());
}

// The client's local date may be a day either side of the server's UTC date.
TEST_P(DailyEndpointsTest, DateWithinADayOfServerUtcIsAccepted) {
  now_ = Utc(2023, 12, 31, 23, 0, 0);
  StartServer();
  // The server's day is 31 December, so the day after also crosses the month and the year. Each
  // date gets a new user, since one user's second upload for a day is not stored.
  for (const std::string date : {"2023-12-30", "2023-12-31", "2024-1-1", "2024-01-01"}) {
    const HttpReply reply = Upload(RunForm(NewUserId(), 1, 2, 3, date, "Z"));
    EXPECT_EQ(reply.status, 200) << date << ": " << reply.body;
  }
  EXPECT_EQ(Table(2024, 1, 1).size(), 2u);  // 2024-01-01 is stored as 2024-1-1
  EXPECT_EQ(Table(2023, 12, 30).size(), 1u);
}

TEST_P(DailyEndpointsTest, NamesAreCleanedAsTheGameCleansThem) {
  StartServer();
  // The last name is 72 characters as typed but 32 once its spaces are gone, so the limit of 32
  // applies to the cleaned name. A name with nothing left is stored empty rather than refused, and
  // both bytes of the accented letter are dropped, not turned into a plain A.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Jo Doe!", "JoDoe"},
      {"!!! ???", ""},
      {"\xc3\x85sa_99", "sa99"},
      {std::string(40, ' ') + std::string(32, 'x'), std::string(32, 'x')}};
  for (const auto& [typed, stored] : cases) {
    const std::string id = NewUserId();
    ASSERT_EQ(Upload(RunForm(id, 1, 1, 0, "2024-3-7", typed)).status, 200) << typed;
  }
  std::multiset<std::string> names;
  for (const auto& row : Table(2024, 3, 7)) names.insert(row.first);
  std::multiset<std::string> expected;
  for (const auto& c : cases) expected.insert(c.second);
  EXPECT_EQ(names, expected);
}

// A name that would pose as another, or hide what follows it, is refused rather than cleaned.
TEST_P(DailyEndpointsTest, NamesWithHiddenCharactersAreRefused) {
  StartServer();
  // Some literals are split because a hex escape takes in every hex digit that follows: without
  // the break, the e of evil would join \xae and the D of Doe would join \x8d.
  const std::vector<std::string> hiding{
      "\xe2\x80\xae"
      "evil\xe2\x80\x8b",  // right-to-left override, zero-width space
      "Jo\xe2\x80\x8d"
      "Doe",             // zero-width joiner
      "x\xe2\x81\xa6y",  // left-to-right isolate
      "\xef\xbb\xbfJo",  // byte order mark
      "A\tb",            // a control character
      "bad\xff",         // not UTF-8
  };
  LogCapture quiet;
  for (const std::string& typed : hiding) {
    const HttpReply reply = Upload(RunForm(NewUserId(), 1, 1, 0, "2024-3-7", typed));
    EXPECT_EQ(reply.status, 400) << typed;
    EXPECT_NE(reply.body.find("username"), std::string::npos) << reply.body;
  }
  EXPECT_TRUE(Table(2024, 3, 7).empty());
}

TEST_P(DailyEndpointsTest, FirstUploadOfTheDayStands) {
  StartServer();
  const std::string id = NewUserId();
  ASSERT_EQ(Upload(RunForm(id, 1, 4, 2, "2024-3-7", "First")).status, 200);
  // The second run would rank higher, 210099 against 14002, yet the first stays. A repeat is
  // answered 200, so only the body tells the client that nothing was written.
  const HttpReply again = Upload(RunForm(id, 2, 10, 99, "2024-3-7", "Second"));
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body, "already stored\n");
  EXPECT_EQ(Table(2024, 3, 7), (std::vector<std::pair<std::string, int64_t>>{{"First", 14002}}));
  // Another day is another entry.
  const std::string next = Upload(RunForm(id, 2, 10, 99, "2024-3-8", "Second")).body;
  EXPECT_TRUE(next.starts_with("stored\nrun ")) << next;
  EXPECT_TRUE(next.ends_with(" unverified\n")) << next;
}

TEST_P(DailyEndpointsTest, ConcurrentUploadsOfOneUserLeaveOneEntry) {
  options_.threads = 16;
  StartServer();
  const std::string id = NewUserId();
  std::atomic<int> stored = 0;
  std::atomic<int> ok = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 32; ++i) {
    // i is captured by value, since the loop goes on changing it while the thread runs; the
    // counters are shared and therefore atomic.
    threads.emplace_back([&, i] {
      const HttpReply reply =
          Upload(RunForm(id, 1, 1 + i % 10, i, "2024-3-7", "P" + std::to_string(i)));
      if (reply.status == 200) ++ok;
      // The answer to a repeat, "already stored", does not start with "stored", so this counts
      // only an upload that made the entry.
      if (reply.body.starts_with("stored\n")) ++stored;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), 32);
  EXPECT_EQ(stored.load(), 1);
  EXPECT_EQ(Table(2024, 3, 7).size(), 1u);
}

TEST_P(DailyEndpointsTest, RankIsCombinedScoreThenEarlierUpload) {
  StartServer();
  // Sixty players; equal results keep their upload order.
  std::vector<std::pair<std::string, int64_t>> expected;
  for (int i = 0; i < 60; ++i) {
    // The results repeat so that ties arise: players 1 and 41 both lose at depth 2 with chain 1
    // and get 12001, and P1 must stay ahead of P41.
    const int result = i % 3 == 0 ? 2 : 1;
    const int depth = 1 + i % 10;
    const int chain = i % 4;
    const std::string name = "P" + std::to_string(i);
    ASSERT_EQ(Upload(RunForm(NewUserId(), result, depth, chain, "2024-3-7", name)).status, 200);
    // The chain has one digit, so two zeros pad it to three. Values compare as plain numbers:
    // player 19, a loss at depth 10 with chain 3, has 110003 and stands above player 18, a win at
    // depth 9 with 29002.
    expected.emplace_back(name, std::stoll(std::to_string(result) + std::to_string(depth) + "00" +
                                           std::to_string(chain)));
  }
  // The sort must be stable to keep equal values in upload order.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  EXPECT_EQ(Table(2024, 3, 7), expected);
  EXPECT_EQ(Table(2024, 3, 7), expected);  // answered again unchanged
  // A new entry is in the very next answer.
  ASSERT_EQ(Upload(RunForm(NewUserId(), 2, 10, 999, "2024-3-7", "Top")).status, 200);
  expected.insert(expected.begin(), {"Top", 210999});
  EXPECT_EQ(Table(2024, 3, 7), expected);
  // A depth-10 loss (110xxx) sits between the wins and every shallower loss.
  EXPECT_EQ(expected.front().second / 100000, 2);
}

TEST_P(DailyEndpointsTest, TableQueryMustNameARealDay) {
  StartServer();
  // Each query has one cause to fail: a missing part, a day not in the calendar, a value that is
  // no number or out of range, an unknown or repeated parameter, or a broken escape.
  for (const std::string query :
       {"", "?year=2024&month=3", "?year=2024&month=2&day=30", "?year=2024&month=x&day=1",
        "?year=2024&month=3&day=7&sort=1", "?year=-1&month=3&day=7",
        "?year=2024&month=3&day=7&verified=2", "?year=2024&year=2024&month=3&day=7",
        "?year=2024&month=3&day=%7"}) {
    const HttpReply reply = client_->Get("/Daily/displayDailyScores.php" + query);
    EXPECT_EQ(reply.status, 400) << query;
    EXPECT_EQ(reply.body.find("SELECT"), std::string::npos);
  }
}

TEST_P(DailyEndpointsTest, StoppedServerClosesItsDatabaseAndKeepsTheRuns) {
  StartServer();
  const std::string id = NewUserId();
  ASSERT_EQ(Upload(RunForm(id, 2, 10, 12, "2024-3-7", "Jo")).status, 200);
  // The stop must come before the listing: SQLite removes its -wal and -shm files when the last
  // connection to the database closes.
  StopServer();
  // A database left open keeps its write-ahead log beside it after the game has quit.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_FALSE(entry.path().string().ends_with("-wal") || entry.path().string().ends_with("-shm"))
        << entry.path();
  StartServer();
  EXPECT_EQ(Table(2024, 3, 7), (std::vector<std::pair<std::string, int64_t>>{{"Jo", 210012}}));
}

INSTANTIATE_TEST_SUITE_P(Backends, DailyEndpointsTest, ::testing::ValuesIn(kBackends));

}  // namespace
}  // namespace sh::test
