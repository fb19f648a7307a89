// What an operator relies on: the health check, the metrics, the access log, the warnings at
// start, and answers a cache may keep only when they are not errors.
#include <gtest/gtest.h>

// g++ 12 warns of an uninitialised std::function deep inside <regex> at -O1 with the sanitizers;
// the warning is in the library's code, not this file's.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <pqxx/pqxx>
#include <regex>

#include "platform/engine/Log.h"
#include "server/RawConnection.h"
#include "server/ServerFixture.h"

namespace sh::test {
namespace {

using namespace std::chrono_literals;

class OperatorTest : public ServerFixture {
 protected:
  // Makes the database stop answering: PostgreSQL's is dropped under the server, SQLite's file
  // is overwritten with what is not a database.
  void LoseTheDatabase() {
    if (GetParam() == "postgresql") {
      std::ifstream urlFile(std::filesystem::path(SH_PG_CLUSTER_DIR) / "url");
      std::string admin;
      std::getline(urlFile, admin);
      const std::string name = options_.database.substr(options_.database.rfind('/') + 1);
      pqxx::connection connection(admin);
      pqxx::nontransaction drop(connection);
      drop.exec("DROP DATABASE " + name + " WITH (FORCE)");
      return;
    }
    const std::string path = options_.database.substr(std::string("sqlite:").size());
    for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
      std::ofstream garbage(file, std::ios::binary | std::ios::trunc);
      garbage << std::string(65536, 'x');
    }
  }
};

// "name{labels}" -> value, for every sample line; fails on a line that is not one.
std::map<std::string, double> Samples(const std::string& text) {
  static const std::regex kSample(R"(^([a-z_]+(\{[a-z_]+="[^"]*"(,[a-z_]+="[^"]*")*\})?) (\S+)$)");
  static const std::regex kComment(
      R"(^# (HELP [a-z_]+ .+|TYPE [a-z_]+ (counter|gauge|histogram))$)");
  std::map<std::string, double> samples;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, kComment)) continue;
    EXPECT_TRUE(std::regex_match(line, match, kSample)) << line;
    if (!match.empty()) samples[match[1]] = std::stod(match[4]);
  }
  return samples;
}

TEST_P(OperatorTest, HealthzAnswersOnlyWhileTheDatabaseDoes) {
  StartServer();
  HttpReply health = client_->Get("/healthz");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body, "ok\n");
  LoseTheDatabase();
  LogCapture quiet;
  health = client_->Get("/healthz");
  EXPECT_EQ(health.status, 503);
  EXPECT_EQ(health.body, "database not answering\n");
  // The clock needs no database: the process is up, its store is not. The metrics answer
  // without the figures only the database knows.
  EXPECT_EQ(client_->Get("/time.php").status, 200);
  const HttpReply metrics = client_->Get("/metrics");
  EXPECT_EQ(metrics.status, 200);
  EXPECT_NE(metrics.body.find("shieldhook_check_queue_length"), std::string::npos);
  EXPECT_EQ(metrics.body.find("shieldhook_checks_pending"), std::string::npos);
}

TEST_P(OperatorTest, MetricsCountRoutesStatusesAndTheDatabaseInPrometheusText) {
  StartServer();
  client_->Get("/time.php");
  client_->Get("/time.php");
  client_->Get("/Daily/displayDailyScores.php?year=2024&month=2&day=30");
  client_->Get("/Daily/displayDailyScores.php?year=2024&month=3&day=7");
  client_->Get("/nowhere");
  // A request is counted just after its answer went out, and answers may be counted on other
  // threads than the next request's: wait until all five are counted.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  HttpReply reply;
  std::map<std::string, double> samples;
  auto counted = [&] {
    double total = 0;
    for (const char* key : {R"(shieldhook_requests_total{route="time",status="200"})",
                            R"(shieldhook_requests_total{route="table",status="400"})",
                            R"(shieldhook_requests_total{route="table",status="200"})",
                            R"(shieldhook_requests_total{route="other",status="404"})"})
      if (auto it = samples.find(key); it != samples.end()) total += it->second;
    return total >= 5;
  };
  do {
    reply = client_->Get("/metrics");
    ASSERT_EQ(reply.status, 200);
    samples = Samples(reply.body);
  } while (!counted() && std::chrono::steady_clock::now() < deadline);
  ASSERT_TRUE(counted()) << reply.body;
  EXPECT_EQ(samples.at(R"(shieldhook_requests_total{route="time",status="200"})"), 2);
  EXPECT_EQ(samples.at(R"(shieldhook_requests_total{route="table",status="400"})"), 1);
  EXPECT_EQ(samples.at(R"(shieldhook_requests_total{route="table",status="200"})"), 1);
  EXPECT_EQ(samples.at(R"(shieldhook_requests_total{route="other",status="404"})"), 1);
  EXPECT_EQ(samples.at("shieldhook_check_queue_length"), 0);
  EXPECT_EQ(samples.at("shieldhook_checks_pending"), 0);
  EXPECT_EQ(samples.at(R"(shieldhook_upload_checks_total{outcome="verified"})"), 0);
  // The table read the database; its buckets only grow toward +Inf.
  const double queries = samples.at("shieldhook_db_query_seconds_count");
  EXPECT_GE(queries, 1);
  EXPECT_EQ(samples.at(R"(shieldhook_db_query_seconds_bucket{le="+Inf"})"), queries);
  EXPECT_LE(samples.at(R"(shieldhook_db_query_seconds_bucket{le="0.001"})"),
            samples.at(R"(shieldhook_db_query_seconds_bucket{le="0.01"})"));
  EXPECT_GE(samples.at(R"(shieldhook_connections{state="active"})"), 1);
}

TEST_P(OperatorTest, TheAccessLogKeepsNoQueryStringAndNoForgedLine) {
  options_.accessLog = (dir_.path() / "access.log").string();
  StartServer();
  client_->Get("/services/achievements?userID=SECRETID");
  client_->Get("/web/x%0A2024-01-01T00:00:00Z%201.2.3.4%20GET%20/forged%20200%200.css");
  StopServer();
  std::ifstream file(options_.accessLog);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  // A line is written once its answer is sent: two answers may log in either order.
  std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    return a.find("/services/") != std::string::npos && b.find("/services/") == std::string::npos;
  });
  EXPECT_TRUE(std::regex_match(
      lines[0],
      std::regex(
          R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ 127\.0\.0\.1 GET /services/achievements 401 \d+)")))
      << lines[0];
  EXPECT_EQ(lines[0].find("SECRETID"), std::string::npos);
  EXPECT_NE(lines[1].find(" 404 "), std::string::npos) << lines[1];
}

TEST_P(OperatorTest, OnlyASuccessfulAnswerMayBeCached) {
  const auto sprites = dir_.path() / "sprites";
  std::filesystem::create_directories(sprites);
  std::ofstream(sprites / "tile.svg") << "<svg/>";
  options_.spritesDir = sprites.string();
  StartServer();
  auto headers = [&](const std::string& path) {
    RawConnection connection("127.0.0.1", server_->port());
    connection.Send("GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    return connection.ReadAnswer(5s);
  };
  const std::string found = headers("/sprites/tile.svg");
  EXPECT_EQ(found.rfind("HTTP/1.1 200", 0), 0u) << found;
  EXPECT_NE(found.find("Cache-Control: max-age=86400"), std::string::npos);
  const std::string missing = headers("/sprites/none.svg");
  EXPECT_EQ(missing.rfind("HTTP/1.1 404", 0), 0u) << missing;
  EXPECT_EQ(missing.find("Cache-Control"), std::string::npos) << missing;
}

TEST_P(OperatorTest, MissingPageFoldersAreWarnedOfAtStart) {
  options_.webDir = (dir_.path() / "no-web").string();
  options_.spritesDir = (dir_.path() / "no-sprites").string();
  LogCapture log;
  StartServer();
  EXPECT_TRUE(log.Contains("The folder of the web pages, " + options_.webDir + ", is missing"));
  EXPECT_TRUE(log.Contains("The folder of the sprites, " + options_.spritesDir + ", is missing"));
  EXPECT_EQ(client_->Get("/").status, 404);
}

INSTANTIATE_TEST_SUITE_P(Backends, OperatorTest, ::testing::ValuesIn(kBackends));

}  // namespace
}  // namespace sh::test
