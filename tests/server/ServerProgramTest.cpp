// shieldhook-server as its own program: the first line, the command line, stopping on SIGTERM.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/ServerFixture.h"
#include "support/ServerProcess.h"
#include "support/WaitFor.h"

namespace sh::test {
namespace {

// Runs the server as separate processes, talks to them over HTTP and judges them by what Start and
// Terminate return, the error text and the day's table. Form builds an upload for the date Today
// gives, and Names reads that day back through TableQuery, so a test compares the names it sent
// with those the server shows. Restart tests start a second process with the same arguments, hence
// on the same database file. Tests with threads share locals between them and join before judging
// the results.
std::string Today() {
  const std::chrono::year_month_day ymd{
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  // The parts carry no leading zeros, as in 2024-3-7, and name the UTC day, since system_clock
  // counts in UTC.
  return std::to_string(static_cast<int>(ymd.year())) + "-" +
         std::to_string(static_cast<unsigned>(ymd.month())) + "-" +
         std::to_string(static_cast<unsigned>(ymd.day()));
}

// Splits at the first and last dash, so month and day may have one digit or two: in 2024-3-7 the
// dashes are at 4 and 6, which leaves 3 and 7.
std::string TableQuery(const std::string& date) {
  const size_t a = date.find('-');
  const size_t b = date.rfind('-');
  return "/Daily/displayDailyScores.php?year=" + date.substr(0, a) +
         "&month=" + date.substr(a + 1, b - a - 1) + "&day=" + date.substr(b + 1);
}

std::string Form(const std::string& id, int chain, const std::string& date,
                 const std::string& name) {
  std::string chainText = std::to_string(chain);
  // Pads the chain to three digits: 3 becomes 003 and the combined score 15003. The min keeps the
  // unsigned subtraction from wrapping on a longer chain.
  chainText.insert(0, 3 - std::min<size_t>(3, chainText.size()), '0');
  return FormBody({{"userID", id},
                   {"result", "1"},
                   {"depth", "5"},
                   {"score", std::to_string(chain)},
                   {"combinedScore", "15" + chainText},
                   {"deathtype", "bomb"},
                   {"date", date},
                   {"username", name}});
}

std::vector<std::string> Names(const HttpClient& client, const std::string& date) {
  std::vector<std::string> names;
  // With exceptions off, a body that is not JSON gives a discarded value, which is no object, so
  // the list comes back empty instead of a throw.
  const auto json = nlohmann::json::parse(client.Get(TableQuery(date)).body, nullptr, false);
  if (json.is_object())
    for (const auto& s : json["scores"]) names.push_back(s["playername"].get<std::string>());
  return names;
}

TEST(ServerProgramTest, CommandLineErrorsAreClear) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  TempDir dir;
  // The last three are malformed addresses: without brackets the port cannot be told from the IPv6
  // address, [::1] has no port, and 40 exceeds the 32 bits of an IPv4 prefix.
  const std::vector<Case> cases{
      {{"--db", "mysql://x"}, "unknown database address"},
      {{"--db", "sqlite:" + (dir.path() / "no/such/dir/x.db").string()}, "cannot open"},
      {{"--verify-replays", "maybe"}, "verify-replays"},
      {{"--threads", "0"}, "threads"},
      {{"--listen", "::1:8080"}, "--listen"},
      {{"--listen", "[::1]"}, "--listen"},
      {{"--trusted-proxy", "10.0.0.0/40"}, "trusted-proxy"},
  };
  for (const Case& c : cases) {
    ServerProcess process;
    std::string error;
    EXPECT_FALSE(process.Start(c.args, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(ServerProgramTest, RestartKeepsTheTable) {
  TempDir dir;
  // The uploads here carry no replay: only flagged, not refused.
  const std::vector<std::string> args{"--db", "sqlite:" + (dir.path() / "d.db").string(),
                                      "--verify-replays", "flag"};
  // Taken once for both processes, so that upload and reading name the same day even if midnight
  // passes between them.
  const std::string date = Today();
  {
    ServerProcess process;
    std::string error;
    ASSERT_TRUE(process.Start(args, error)) << error;
    EXPECT_EQ(process.firstLine(), "listening on 127.0.0.1:" + std::to_string(process.port()));
    HttpClient client(process.base());
    const std::string id = client.Get("/id/getID.php").body;
    ASSERT_EQ(client.Post("/Daily/uploadDailyScore.php?", Form(id, 3, date, "Kept")).status, 200);
    EXPECT_EQ(process.Terminate(), 0);
  }
  ServerProcess again;
  std::string error;
  ASSERT_TRUE(again.Start(args, error)) << error;
  EXPECT_EQ(Names(HttpClient(again.base()), date), std::vector<std::string>{"Kept"});
}

TEST(ServerProgramTest, ListensOnIpv6AndTakesEveryOptionFromTheEnvironment) {
  TempDir dir;
  const std::string db = "sqlite:" + (dir.path() / "v6.db").string();
  {
    ServerProcess process;
    std::string error;
    ASSERT_TRUE(process.Start({"--listen", "[::1]:0", "--db", db}, error)) << error;
    EXPECT_EQ(process.firstLine(), "listening on [::1]:" + std::to_string(process.port()));
    EXPECT_EQ(HttpClient(process.base()).Get("/time.php").status, 200);
  }
  {
    ServerProcess process;
    std::string error;
    ASSERT_TRUE(process.Start({}, error,
                              {"SHIELDHOOK_SERVER_LISTEN=[::1]:0", "SHIELDHOOK_SERVER_DB=" + db,
                               "SHIELDHOOK_SERVER_RATE=1", "SHIELDHOOK_SERVER_BURST=2"}))
        << error;
    HttpClient client(process.base());
    std::vector<long> statuses;
    for (int i = 0; i < 3; ++i) statuses.push_back(client.Get("/time.php").status);
    // A burst of 2 lets the first two requests through and the third finds the bucket empty,
    // provided the loop ends before a rate of 1 per second refills it.
    EXPECT_EQ(statuses, (std::vector<long>{200, 200, 429}));
  }
  // The command line wins over the environment; a bad value there is as clear as on it.
  ServerProcess process;
  std::string error;
  EXPECT_FALSE(process.Start({"--db", db}, error, {"SHIELDHOOK_SERVER_THREADS=0"}));
  EXPECT_NE(error.find("threads"), std::string::npos) << error;
}

// Every upload the server said it stored is there after a SIGTERM in the middle of the load.
TEST(ServerProgramTest, SigtermMidLoadLosesNoAcknowledgedEntry) {
  TempDir dir;
  // All eight workers share one address, and a single 429 would end a worker, so the rate limit
  // must not get in the way of this load.
  const std::vector<std::string> args{
      "--db", "sqlite:" + (dir.path() / "d.db").string(), "--rate", "0", "--verify-replays",
      "flag"};
  const std::string date = Today();
  ServerProcess process;
  std::string error;
  ASSERT_TRUE(process.Start(args, error)) << error;
  const HttpClient client(process.base());
  std::mutex mutex;
  std::vector<std::string> acknowledged;
  std::atomic<bool> stop = false;
  std::vector<std::thread> workers;
  for (int w = 0; w < 8; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; !stop; ++i) {
        const std::string id = client.Get("/id/getID.php").body;
        if (id.size() != 32) break;  // the server is going away
        const std::string name = "W" + std::to_string(w) + "N" + std::to_string(i);
        const HttpReply reply =
            client.Post("/Daily/uploadDailyScore.php?", Form(id, i % 50, date, name));
        // A name is recorded only after its 200, so an upload cut off by the shutdown makes no
        // claim on the table.
        if (reply.status != 200) break;
        std::lock_guard lock(mutex);
        acknowledged.push_back(name);
      }
    });
  }
  // In the middle of the load: once the server has stored a few dozen.
  const bool loaded = test::WaitFor([&] {
    std::lock_guard lock(mutex);
    return acknowledged.size() > 30;
  });
  // The signal comes while the workers are still sending; setting stop first would let the load
  // run dry before the shutdown.
  EXPECT_EQ(process.Terminate(), 0);
  stop = true;
  // Joined before the next ASSERT, which returns from the test on failure: destroying a joinable
  // std::thread ends the program. After the join the list can also be read without the mutex.
  for (auto& t : workers) t.join();
  ASSERT_TRUE(loaded) << "only " << acknowledged.size() << " uploads stored";

  ServerProcess again;
  ASSERT_TRUE(again.Start(args, error)) << error;
  const auto stored = Names(HttpClient(again.base()), date);
  const std::set<std::string> storedSet(stored.begin(), stored.end());
  // Checked in this direction only: a stored name whose reply never reached its worker is no
  // failure.
  for (const std::string& name : acknowledged) EXPECT_TRUE(storedSet.contains(name)) << name;
}

// Several stateless servers share one PostgreSQL database; the database keeps one entry per day.
TEST(ServerProgramTest, TwoServersOnOnePostgresDatabaseNeverDoubleAnEntry) {
  TempDir dir;
  std::string skip;
  const std::string database = TestDatabase("postgresql", dir, skip);
  if (database.empty()) GTEST_SKIP() << skip;
  const std::vector<std::string> args{"--db", database, "--rate", "0", "--verify-replays", "flag"};
  ServerProcess first;
  ServerProcess second;
  std::string error;
  ASSERT_TRUE(first.Start(args, error)) << error;
  ASSERT_TRUE(second.Start(args, error)) << error;
  const HttpClient a(first.base());
  const HttpClient b(second.base());
  const std::string date = Today();
  const std::string id = a.Get("/id/getID.php").body;
  std::atomic<int> stored = 0;
  std::vector<std::thread> threads;
  // All 32 uploads use one id and one date, 16 through each server, so they compete for a single
  // entry and exactly one may be answered as stored.
  for (int i = 0; i < 32; ++i) {
    threads.emplace_back([&, i] {
      const HttpClient& client = i % 2 ? a : b;
      if (client.Post("/Daily/uploadDailyScore.php?", Form(id, i, date, "N" + std::to_string(i)))
              .body.starts_with("stored\n"))
        ++stored;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(stored.load(), 1);
  EXPECT_EQ(Names(a, date).size(), 1u);
  // This also makes the second server answer the table with one entry, which the check after the
  // next upload relies on.
  EXPECT_EQ(Names(b, date), Names(a, date));
  // A table one process answered before is not answered again once the other one adds to it.
  const std::string later = a.Get("/id/getID.php").body;
  ASSERT_TRUE(a.Post("/Daily/uploadDailyScore.php?", Form(later, 1, date, "Later"))
                  .body.starts_with("stored\n"));
  EXPECT_EQ(Names(b, date).size(), 2u);
  EXPECT_EQ(first.Terminate(), 0);
  EXPECT_EQ(second.Terminate(), 0);
}

}  // namespace
}  // namespace sh::test
