#include "world/GameStateCreator.h"

#include "platform/Log.h"

namespace sh {

bool GameStateCreator::CreateGameState(const std::string& /*json*/) {
  Log::Warning("Saved boards cannot be restored yet");
  return false;
}

}  // namespace sh
