#pragma once
// Points the daily challenge at its score server: the address the player set (--server,
// $SHIELDHOOK_SERVER, server.json), or else a server run inside the game on loopback, so the
// daily works out of the box on a machine without a network.

#include <memory>
#include <string>

namespace sh {

class DailyServerSetup {
 public:
  DailyServerSetup();
  ~DailyServerSetup();  // stops the embedded server, if one runs
  DailyServerSetup(const DailyServerSetup&) = delete;
  DailyServerSetup& operator=(const DailyServerSetup&) = delete;

  // Fills DailyServerSettings::Current(); false with `error` for a broken setting. An embedded
  // server that cannot start is logged and leaves the daily without a server (it then says so).
  bool Start(const std::string& commandLineUrl, std::string& error);
  bool Embedded() const;

 private:
  struct Local;
  std::unique_ptr<Local> local_;
};

}  // namespace sh
