#include "app/game/DailyServerSetup.h"

#include <optional>

#include "platform/engine/Log.h"
#include "platform/storage/DataPaths.h"
#include "server/Server.h"
#include "world/DailyServerSettings.h"

namespace sh {

struct DailyServerSetup::Local {
  std::unique_ptr<server::Server> server;
};

DailyServerSetup::DailyServerSetup() : local_(std::make_unique<Local>()) {}

DailyServerSetup::~DailyServerSetup() {
  // Stopped and destroyed here, so the database is closed and its log folded in before exit.
  if (local_->server) local_->server->Stop();
  local_->server.reset();
  DailyServerSettings::Current() = {};
}

bool DailyServerSetup::Embedded() const { return local_->server != nullptr; }

bool DailyServerSetup::Start(const std::string& commandLineUrl, std::string& error) {
  std::optional<DailyServerSettings> settings =
      DailyServerSettings::Load(UserDataDir(), commandLineUrl, error);
  if (!settings) return false;
  if (!settings->Empty()) {
    DailyServerSettings::Current() = *settings;
    return true;
  }
  // Nobody to meet: the day's table is this machine's own, kept in the data folder.
  std::error_code ec;
  std::filesystem::create_directories(UserDataDir(), ec);
  server::Options options;
  options.host = "127.0.0.1";
  options.port = 0;
  options.database = "sqlite:" + (UserDataDir() / "daily").replace_extension(".db").string();
  // Each kept-alive connection holds a thread for a while: room for the daily, the cloud, the
  // services and the promotion list at once.
  options.threads = 4;
  // The game itself plays each uploaded replay (its hidden check-replay), so even a table of
  // one's own holds only runs that really happened.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) options.replayChecker = self.string();
  options.verifyReplays = server::VerifyMode::reject;
  auto embedded = std::make_unique<server::Server>(options);
  std::string why;
  if (!embedded->Start(why)) {
    Log::Error("The daily server inside the game did not start: {0}", why);
    DailyServerSettings::Current() = {};
    return true;
  }
  DailyServerSettings::Current() =
      DailyServerSettings::FromUrl("http://127.0.0.1:" + std::to_string(embedded->port()) + "/");
  DailyServerSettings::Current().reachableByOthers = false;
  Log::Info("Daily server inside the game on 127.0.0.1:{0}", embedded->port());
  local_->server = std::move(embedded);
  return true;
}

}  // namespace sh
