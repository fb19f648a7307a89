#pragma once
// The replay viewer as a scene of the game: opened over whatever screen shows, which comes back
// when the player closes it.

#include <string>

namespace sh {

class LoadManager;

// Registers the viewer's scene with the loader and makes OpenReplayViewer open it.
void InstallReplayViewer(LoadManager& loader);

// The text of a replay that cannot be read, as the player's dialog says it (the reason is the
// reader's own).
std::string UnreadableReplayMessage(const std::string& why);

}  // namespace sh
