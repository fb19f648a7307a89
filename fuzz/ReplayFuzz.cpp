// libFuzzer target for replay files: any bytes as a replay. One that reads must write a text
// that reads back to the same text; a short one is also played.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Log.h"
#include "sim/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sh::Log::SetLevel(sh::LogLevel::Off);
  const std::string text(reinterpret_cast<const char*>(data), size);
  sh::Replay replay;
  std::string error;
  if (!sh::ParseReplay(text, replay, error)) return 0;
  const std::string written = sh::ReplayToJson(replay);
  sh::Replay again;
  if (!sh::ParseReplay(written, again, error) || sh::ReplayToJson(again) != written)
    __builtin_trap();
  // Each action runs the game to the next hero turn: only a few, to keep runs fast.
  if (replay.actions.size() <= 3) {
    sh::SimSession session;
    sh::PlayReplay(replay, session, error);
  }
  return 0;
}
