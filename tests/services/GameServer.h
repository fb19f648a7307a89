#pragma once
// A real score server on 127.0.0.1 for the services' tests: SQLite in a folder of its own, no
// rate limit, restartable on the same port (an outage and its end).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/Server.h"
#include "server/ServerFixture.h"
#include "server/Storage.h"

namespace sh::test {

class GameServer {
 public:
  explicit GameServer(std::string promoFile = "") {
    options_.database = "sqlite:" + (dir_.path() / "scores.db").string();
    options_.ratePerSecond = 0;
    options_.promoFile = std::move(promoFile);
  }
  ~GameServer() { Stop(); }

  // Scores and daily runs are played again by the real checker, as a deployed server does.
  void CheckReplays() {
    options_.replayChecker = SH_SERVER_EXE;
    options_.verifyReplays = sh::server::VerifyMode::reject;
  }

  bool Start() {
    server_ = std::make_unique<sh::server::Server>(options_);
    std::string error;
    if (!server_->Start(error)) {
      ADD_FAILURE() << error;
      return false;
    }
    options_.port = server_->port();  // a restart comes back where the game looks
    return true;
  }
  void Stop() {
    if (server_) server_->Stop();
    server_.reset();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(options_.port) + "/"; }
  sh::server::Storage& storage() { return *server_->storage(); }
  const std::filesystem::path& dir() const { return dir_.path(); }
  // A user the server knows, as the daily flow would have made.
  std::string AddUser(const std::string& id) {
    storage().AddUser(id, 0);
    return id;
  }

 private:
  TempDir dir_;
  sh::server::Options options_;
  std::unique_ptr<sh::server::Server> server_;
};

}  // namespace sh::test
