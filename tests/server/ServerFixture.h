#pragma once
// An in-process score server on 127.0.0.1 port 0 with its own database, a pinned clock and a
// client, for the server tests.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/Server.h"
#include "support/HttpClient.h"

namespace sh::test {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A fresh folder below the temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The database a test runs on: "sqlite" (a file in `dir`) or "postgresql" (a fresh database in
// the test command's throwaway cluster). Empty with `skip` set when the backend is not there.
std::string TestDatabase(const std::string& backend, const TempDir& dir, std::string& skip);

std::chrono::system_clock::time_point Utc(int year, int month, int day, int hour = 12,
                                          int minute = 0, int second = 0);

class ServerFixture : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the server with `options` as set up so far (see SetUp for the defaults).
  void StartServer();
  void StopServer();

  std::string NewUserId();
  // The game's upload form for a run of `userId` on `date`.
  Fields RunForm(const std::string& userId, int result, int depth, int chain,
                 const std::string& date, const std::string& username,
                 const std::string& deathtype = "melee") const;
  HttpReply Upload(const Fields& form) const;
  // The day's table, or fails the test when it is not a 200 with a JSON table.
  std::vector<std::pair<std::string, int64_t>> Table(int year, int month, int day,
                                                     const std::string& extra = "") const;

  TempDir dir_;
  sh::server::Options options_;
  std::chrono::system_clock::time_point now_ = Utc(2024, 3, 7, 12);
  std::unique_ptr<sh::server::Server> server_;
  std::unique_ptr<HttpClient> client_;
};

// Backend names for INSTANTIATE_TEST_SUITE_P.
inline const std::vector<std::string> kBackends{"sqlite", "postgresql"};

}  // namespace sh::test
