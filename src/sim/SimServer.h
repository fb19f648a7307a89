#pragma once
// The bot protocol: one JSON request line in, one JSON reply line out, so that bots in any
// language can play through the same entry point as a player.

#include <memory>
#include <string>

#include "sim/SimSession.h"

namespace sh {

class SimServer {
 public:
  // Requests: {"cmd": "new"|"load"|"state"|"legal"|"act", ...}; a failure is {"error": "..."},
  // and a refused request leaves the board in play as it was.
  std::string Handle(const std::string& line);

 private:
  std::unique_ptr<SimSession> session_;
};

}  // namespace sh
