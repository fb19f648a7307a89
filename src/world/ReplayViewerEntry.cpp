/*
 * Holds one process-wide opener in a function-local static and forwards requests to it; until one
 * is set, opening logs a warning and returns false.
 */
#include "world/ReplayViewerEntry.h"

#include <utility>

#include "platform/engine/Log.h"

namespace sh {

namespace {
ReplayViewerOpener& Opener() {
  static ReplayViewerOpener opener;
  return opener;
}
}  // namespace

void SetReplayViewerOpener(ReplayViewerOpener opener) { Opener() = std::move(opener); }

bool OpenReplayViewer(std::string replayText, std::function<void()> onClose) {
  if (!Opener()) {
    Log::Warning("No replay viewer in this program");
    return false;
  }
  return Opener()(std::move(replayText), std::move(onClose));
}

}  // namespace sh
