// The day's table as the game and the web pages read it: rank order, the first rows with the
// caller's own, pages of the web table, a day of 100,000 entries, and a second process's
// uploads costing one rebuild.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "platform/engine/Log.h"
#include "server/DayTable.h"
#include "server/ServerFixture.h"
#include "server/SharedText.h"
#include "server/Storage.h"

namespace sh::test {
namespace {

using nlohmann::json;

class DayTableTest : public ServerFixture {
 protected:
  json Get(const std::string& path, long status = 200) const {
    const HttpReply reply = client_->Get(path);
    EXPECT_EQ(reply.status, status) << path << ": " << reply.body;
    return status == 200 ? json::parse(reply.body, nullptr, false) : json();
  }
  // Players with chains from `chains`, uploaded in that order; their ids in the same order.
  std::vector<std::string> UploadChains(const std::vector<int>& chains) {
    std::vector<std::string> ids;
    for (size_t i = 0; i < chains.size(); ++i) {
      ids.push_back(NewUserId());
      const HttpReply reply =
          Upload(RunForm(ids.back(), 1, 3, chains[i], "2024-3-7", "P" + std::to_string(i)));
      EXPECT_EQ(reply.status, 200) << reply.body;
    }
    return ids;
  }
};

constexpr const char* kDay = "/Daily/displayDailyScores.php?year=2024&month=3&day=7";

TEST_P(DayTableTest, TopRowsTheCallersOwnRowAndPagesFollowTheWholeDaysOrder) {
  StartServer();
  // 150 players, chains repeating so that ties are ranked by upload order.
  std::vector<int> chains;
  for (int i = 0; i < 150; ++i) chains.push_back((i * 37) % 60);
  const std::vector<std::string> ids = UploadChains(chains);
  const json whole = Get(kDay);
  ASSERT_EQ(whole["scores"].size(), 150u);
  std::vector<std::string> order;
  for (const json& s : whole["scores"]) order.push_back(s["playername"]);
  auto rankOf = [&](size_t player) {
    return std::find(order.begin(), order.end(), "P" + std::to_string(player)) - order.begin() + 1;
  };
  for (size_t player : {size_t{0}, size_t{7}, size_t{149}}) {
    SCOPED_TRACE(player);
    const json mine = Get(std::string(kDay) + "&top=51&user=" + ids[player]);
    ASSERT_EQ(mine["scores"].size(), 51u);
    for (size_t i = 0; i < 51; ++i) EXPECT_EQ(mine["scores"][i], whole["scores"][i]);
    EXPECT_EQ(mine["player"]["rank"], rankOf(player));
    EXPECT_EQ(mine["player"]["row"], whole["scores"][rankOf(player) - 1]);
  }
  // Someone who has not played this day gets the rows and no own row.
  const json stranger = Get(std::string(kDay) + "&top=51&user=" + NewUserId());
  EXPECT_EQ(stranger["scores"].size(), 51u);
  EXPECT_FALSE(stranger.contains("player"));
  EXPECT_EQ(Get(std::string(kDay) + "&top=500")["scores"], whole["scores"]);

  std::vector<std::string> paged;
  for (int page = 1; page <= 3; ++page) {
    const json answer = Get("/api/day/2024-03-07?page=" + std::to_string(page));
    EXPECT_EQ(answer["page"], page);
    EXPECT_EQ(answer["pages"], 2);
    EXPECT_EQ(answer["total"], 150);
    EXPECT_EQ(answer["scores"].size(), page == 1 ? 100u : page == 2 ? 50u : 0u);
    for (const json& s : answer["scores"]) {
      EXPECT_EQ(s["rank"], paged.size() + 1);
      paged.push_back(s["name"]);
    }
  }
  EXPECT_EQ(paged, order);

  for (const std::string bad : {"&top=0", "&top=x", "&top=99999", "&user=abc", "&top=5&user="})
    Get(kDay + bad, 400);
  for (const std::string bad : {"?page=0", "?page=-1", "?page=x"}) Get("/api/day" + bad, 400);
}

// Another process's changes: an upload or a check's outcome costs one read of the rows it
// changed, however many read at once; a removal, which leaves no row, one read of the whole day.
TEST_P(DayTableTest, AnotherProcessesChangesCostOneReadHoweverManyReadAtOnce) {
  StartServer();
  sh::server::Options second = options_;
  sh::server::Server other(second);
  std::string error;
  ASSERT_TRUE(other.Start(error)) << error;
  const HttpClient otherClient("http://127.0.0.1:" + std::to_string(other.port()));
  auto counter = [&](const std::string& metric) {
    const std::string text = client_->Get("/metrics").body;
    const std::string name = "\n" + metric + " ";
    const size_t at = text.find(name);
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + name.size()));
  };
  auto reads = [&] {
    return std::pair{counter("shieldhook_day_table_rebuilds_total"),
                     counter("shieldhook_day_table_updates_total")};
  };
  auto readAtOnce = [&](const std::string& path) {
    std::vector<std::thread> readers;
    for (int i = 0; i < 16; ++i) readers.emplace_back([&] { client_->Get(path); });
    for (auto& t : readers) t.join();
  };
  UploadChains({5});
  EXPECT_EQ(Get(kDay)["scores"].size(), 1u);
  EXPECT_EQ(reads(), std::pair(1, 0));  // the first read of the day
  UploadChains({6, 7});                 // this process's own: straight into its table
  EXPECT_EQ(Get(kDay)["scores"].size(), 3u);
  EXPECT_EQ(reads(), std::pair(1, 0));

  const std::string id = otherClient.Get("/id/getID.php").body;
  const HttpReply stored = otherClient.Post(
      "/Daily/uploadDailyScore.php?", FormBody(RunForm(id, 2, 10, 12, "2024-3-7", "Elsewhere")));
  ASSERT_EQ(stored.status, 200);
  ASSERT_EQ(stored.body.rfind("stored\nrun ", 0), 0u) << stored.body;
  const int64_t run = std::stoll(stored.body.substr(11));
  readAtOnce(kDay);
  json after = Get(kDay);
  ASSERT_EQ(after["scores"].size(), 4u);
  EXPECT_EQ(after["scores"][0]["playername"], "Elsewhere");
  EXPECT_EQ(reads(), std::pair(1, 1));

  const std::string verified = std::string(kDay) + "&verified=1";
  EXPECT_EQ(Get(verified)["scores"].size(), 0u);
  other.storage()->SetVerification(run, sh::server::Verification::verified, false);
  readAtOnce(verified);
  after = Get(verified);
  ASSERT_EQ(after["scores"].size(), 1u);
  EXPECT_EQ(after["scores"][0]["playername"], "Elsewhere");
  EXPECT_EQ(reads(), std::pair(1, 2));

  ASSERT_TRUE(other.storage()->RemoveEntry(run));
  readAtOnce(kDay);
  after = Get(kDay);
  ASSERT_EQ(after["scores"].size(), 3u);
  EXPECT_NE(after["scores"][0]["playername"], "Elsewhere");
  EXPECT_EQ(Get(verified)["scores"].size(), 0u);
  EXPECT_EQ(reads(), std::pair(2, 2));
  other.Stop();
}

// This process's uploads, while others read: every upload answered stored is in every read
// that begins after it (the whole day is made by one request and shared, never older than what
// a request saw), and none of it reads the day from the database again. Another process's
// upload in the middle of it is still found.
TEST_P(DayTableTest, ReadsDuringUploadsShowEveryStoredRunWithoutReadingTheDayAgain) {
  options_.threads = 24;
  // Eight clients on one address open a connection per request; on a loaded machine the server
  // may not have seen the last ones close yet. The per-address cap is tested elsewhere.
  options_.maxConnectionsPerAddress = 0;
  StartServer();
  sh::server::Server other(options_);
  std::string error;
  ASSERT_TRUE(other.Start(error)) << error;
  const HttpClient otherClient("http://127.0.0.1:" + std::to_string(other.port()));
  auto rebuilds = [&] {
    const std::string text = client_->Get("/metrics").body;
    const std::string name = "\nshieldhook_day_table_rebuilds_total ";
    const size_t at = text.find(name);
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + name.size()));
  };
  UploadChains({1});
  EXPECT_EQ(Get(kDay)["scores"].size(), 1u);
  ASSERT_EQ(rebuilds(), 1);

  auto names = [](const json& table) {
    std::set<std::string> out;
    for (const json& row : table["scores"]) out.insert(row["playername"].get<std::string>());
    return out;
  };
  std::atomic<bool> uploading = true;
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i)
    readers.emplace_back([&, i] {
      while (uploading) client_->Get(i % 2 ? std::string(kDay) : std::string(kDay) + "&top=3");
    });
  std::vector<std::thread> uploaders;
  for (int u = 0; u < 4; ++u)
    uploaders.emplace_back([&, u] {
      for (int k = 0; k < 20; ++k) {
        const std::string name = "U" + std::to_string(u) + "x" + std::to_string(k);
        const std::string id = NewUserId();
        const HttpReply stored = Upload(RunForm(id, 1, 3, (u * 20 + k) % 60, "2024-3-7", name));
        ASSERT_EQ(stored.status, 200) << stored.body;
        ASSERT_EQ(stored.body.rfind("stored\n", 0), 0u) << stored.body;
        EXPECT_TRUE(names(Get(kDay)).contains(name)) << name;
        const json mine = Get(std::string(kDay) + "&top=1&user=" + id);
        EXPECT_EQ(mine["player"]["row"]["playername"], name);
      }
    });
  for (auto& t : uploaders) t.join();
  EXPECT_EQ(rebuilds(), 1);
  const std::string id = otherClient.Get("/id/getID.php").body;
  ASSERT_EQ(otherClient
                .Post("/Daily/uploadDailyScore.php?",
                      FormBody(RunForm(id, 2, 10, 12, "2024-3-7", "Elsewhere")))
                .status,
            200);
  UploadChains({2, 3});
  uploading = false;
  for (auto& t : readers) t.join();
  const json after = Get(kDay);
  EXPECT_EQ(after["scores"].size(), 84u);
  EXPECT_EQ(after["scores"][0]["playername"], "Elsewhere");
  other.Stop();
}

INSTANTIATE_TEST_SUITE_P(Backends, DayTableTest, ::testing::ValuesIn(kBackends));

// The whole day is answered from blocks of rows made once and kept until an insert falls into
// one: after inserts anywhere (before the first row, between rows, after the last, into blocks
// made already and into blocks split since) the pieces read as the rows in rank order, every
// listing apart.
TEST(DayTableBlocks, TheWholeDayReadsAsItsRowsAfterInsertsAnywhere) {
  sh::server::DayTable table;
  auto expected = [&](sh::server::Listed listed) {
    std::string rows;
    table.AppendRows(listed, 0, table.size(listed), rows);
    return rows;
  };
  auto whole = [&](sh::server::Listed listed) {
    sh::server::SharedText text;
    table.AppendAllRows(listed, text);
    return text.Flat();
  };
  const sh::server::Listed listings[] = {sh::server::Listed::all, sh::server::Listed::notSuspect,
                                         sh::server::Listed::verified};
  for (const auto listed : listings) EXPECT_EQ(whole(listed), "");
  int64_t id = 0;
  auto add = [&](int64_t combined, sh::server::Verification verification) {
    sh::server::DailyEntry e;
    e.id = ++id;
    e.userId = "u" + std::to_string(id);
    e.result = 1;
    e.depth = 2;
    e.score = static_cast<int>(combined % 1000);
    e.combinedScore = combined;
    e.deathtype = "lava";
    e.username = "P" + std::to_string(id);
    e.verification = verification;
    table.Add(e);
  };
  // Rounds of inserts spread over the ranks, the pieces read between them; the scores repeat so
  // that ties fall into blocks already made.
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 400; ++i) {
      const int64_t combined = 1'000'000 + (i * 7919 + round * 104'729) % 5'000;
      add(combined, i % 3 == 0   ? sh::server::Verification::verified
                    : i % 3 == 1 ? sh::server::Verification::suspect
                                 : sh::server::Verification::none);
    }
    add(9'999'999, sh::server::Verification::verified);  // a new first row
    add(1, sh::server::Verification::verified);          // a new last row
    for (const auto listed : listings) {
      SCOPED_TRACE(static_cast<int>(listed));
      ASSERT_EQ(whole(listed), expected(listed)) << "round " << round;
    }
  }
  EXPECT_EQ(table.size(sh::server::Listed::all), 6u * 402);
}

class LargeDayTest : public ServerFixture {};

// 100,000 entries written straight into the database, as a busy day leaves it.
void FillDay(const std::string& path, int entries) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO daily_scores (user_id, day, result, depth, score, combined_score,"
                     " deathtype, username, uploaded_at) VALUES (?, '2024-3-7', 1, ?, ?, ?,"
                     " 'lava', ?, 0)",
                     -1, &insert, nullptr);
  for (int i = 0; i < entries; ++i) {
    const std::string user = "user" + std::to_string(i);
    const int depth = 1 + i % 10;
    const int chain = (i * 7919) % 1000;
    sqlite3_bind_text(insert, 1, user.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, depth);
    sqlite3_bind_int(insert, 3, chain);
    sqlite3_bind_int64(insert, 4, 1'000'000 + depth * 1000 + chain);  // 1, depth, chain
    sqlite3_bind_text(insert, 5, ("Player" + std::to_string(i)).c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db,
               "INSERT INTO day_versions (day, version) VALUES ('2024-3-7', 100000)"
               " ON CONFLICT (day) DO UPDATE SET version = excluded.version",
               nullptr, nullptr, nullptr);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

TEST_P(LargeDayTest, ADayOfAHundredThousandIsAnsweredInAFewKilobytesAPlayer) {
  StartServer();
  StopServer();
  FillDay(options_.database.substr(7), 100'000);
  StartServer();
  const HttpReply mine =
      client_->Get(std::string(kDay) + "&top=51&user=user" + std::to_string(54'321));
  ASSERT_EQ(mine.status, 200);
  EXPECT_LT(mine.body.size(), 8u * 1024);
  const json table = json::parse(mine.body);
  EXPECT_EQ(table["scores"].size(), 51u);
  EXPECT_EQ(table["player"]["row"]["playername"], "Player54321");
  const HttpReply whole = client_->Get(kDay);
  ASSERT_EQ(whole.status, 200);
  const json all = json::parse(whole.body);
  ASSERT_EQ(all["scores"].size(), 100'000u);
  // Its rank is its place in the whole day, which stays in order.
  const int rank = table["player"]["rank"];
  EXPECT_EQ(all["scores"][rank - 1]["playername"], "Player54321");
  for (size_t i = 1; i < all["scores"].size(); ++i)
    ASSERT_GE(all["scores"][i - 1]["combinedScore"], all["scores"][i]["combinedScore"]) << i;
  const HttpReply page = client_->Get("/api/day/2024-03-07?page=1000");
  ASSERT_EQ(page.status, 200);
  EXPECT_LT(page.body.size(), 32u * 1024);
  EXPECT_EQ(json::parse(page.body)["scores"].back()["rank"], 100'000);
}

INSTANTIATE_TEST_SUITE_P(Backends, LargeDayTest, ::testing::Values(std::string("sqlite")));

}  // namespace
}  // namespace sh::test
