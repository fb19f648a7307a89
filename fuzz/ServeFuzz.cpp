// libFuzzer target for the line protocol: the input's lines go to one live session, as a bot
// would send them. Every reply must be one JSON value.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/engine/Log.h"
#include "sim/SimServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sh::Log::SetLevel(sh::LogLevel::Off);
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  sh::SimServer server;
  // Acts run the game to the next hero turn: a few lines per input keep the runs fast.
  int left = 8;
  for (std::string line; left > 0 && std::getline(lines, line); --left) {
    const std::string reply = server.Handle(line);
    if (nlohmann::json::parse(reply, nullptr, false).is_discarded()) __builtin_trap();
  }
  return 0;
}
