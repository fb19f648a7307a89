// libFuzzer target for the load path: any bytes as a saved board, and as a replay.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Log.h"
#include "sim/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sh::Log::SetLevel(sh::LogLevel::Off);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  {
    sh::SimSession session;
    if (session.Load(text, "normal", 1, error)) session.Json();
  }
  sh::Replay replay;
  if (sh::ParseReplay(text, replay, error)) sh::ReplayToJson(replay);
  return 0;
}
