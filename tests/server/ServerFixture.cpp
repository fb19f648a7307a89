/*
 * Runs a score server inside the test process, for tests parameterised by backend name, and talks
 * to it over HTTP. SetUp only fills options_, so a test can still change them until StartServer
 * builds the server from them and points client_ at its port. NewUserId, Upload and Table go
 * through client_ and need that call first. TearDown stops the server before the members, and with
 * them the folder holding an SQLite database, are destroyed.
 */
#include "server/ServerFixture.h"

#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace sh::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "shieldhook-srv.XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable buffer, and afterwards pattern holds
  // the real folder name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload reports a failed removal here instead of throwing, which in a
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::chrono::system_clock::time_point Utc(int year, int month, int day, int hour, int minute,
                                          int second) {
  // sys_days counts days from the epoch in UTC, so the result does not depend on the machine's
  // time zone.
  const std::chrono::sys_days days = std::chrono::year_month_day{
      std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
      std::chrono::day{static_cast<unsigned>(day)}};
  return days + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second);
}

void ServerFixture::SetUp() {
  std::string skip;
  options_.database = TestDatabase(GetParam(), dir_, skip);
  // GTEST_SKIP returns from here and the test body does not run, but TearDown still does, so
  // StopServer must cope with a null server_.
  if (options_.database.empty()) GTEST_SKIP() << skip;
  options_.ratePerSecond = 0;
  // The lambda reads now_ at each call, so a test can move the clock by assigning now_.
  options_.now = [this] { return now_; };
}

void ServerFixture::TearDown() { StopServer(); }

void ServerFixture::StartServer() {
  server_ = std::make_unique<sh::server::Server>(options_);
  std::string error;
  ASSERT_TRUE(server_->Start(error)) << error;
  client_ = std::make_unique<HttpClient>("http://127.0.0.1:" + std::to_string(server_->port()));
}

void ServerFixture::StopServer() {
  if (server_) server_->Stop();
  server_.reset();
}

std::string ServerFixture::NewUserId() {
  const HttpReply reply = client_->Get("/id/getID.php");
  EXPECT_EQ(reply.status, 200) << reply.error;
  return reply.body;
}

Fields ServerFixture::RunForm(const std::string& userId, int result, int depth, int chain,
                              const std::string& date, const std::string& username,
                              const std::string& deathtype) const {
  std::string chainText = std::to_string(chain);
  // Pads to at least three digits: result 1, depth 2 and chain 3 give "12003", while a chain of
  // 1000 stays as it is.
  if (chainText.size() < 3) chainText.insert(0, 3 - chainText.size(), '0');
  const std::string combined = std::to_string(result) + std::to_string(depth) + chainText;
  return {{"userID", userId},
          {"result", std::to_string(result)},
          {"depth", std::to_string(depth)},
          {"score", std::to_string(chain)},
          {"combinedScore", combined},
          {"deathtype", deathtype},
          {"date", date},
          {"username", username}};
}

HttpReply ServerFixture::Upload(const Fields& form) const {
  return client_->Post("/Daily/uploadDailyScore.php?", FormBody(form));
}

std::vector<std::pair<std::string, int64_t>> ServerFixture::Table(int year, int month, int day,
                                                                  const std::string& extra) const {
  // `extra` is appended as it stands, so it must bring its own leading '&'.
  const HttpReply reply =
      client_->Get("/Daily/displayDailyScores.php?year=" + std::to_string(year) +
                   "&month=" + std::to_string(month) + "&day=" + std::to_string(day) + extra);
  EXPECT_EQ(reply.status, 200) << reply.body;
  std::vector<std::pair<std::string, int64_t>> rows;
  // With exceptions off, a body that is not JSON parses to a discarded value, which the check
  // below turns into a test failure.
  const auto json = nlohmann::json::parse(reply.body, nullptr, false);
  if (!json.is_object() || !json.contains("scores")) {
    ADD_FAILURE() << "not a table: " << reply.body;
    return rows;
  }
  for (const auto& s : json["scores"])
    rows.emplace_back(s["playername"].get<std::string>(), s["combinedScore"].get<int64_t>());
  return rows;
}

}  // namespace sh::test
