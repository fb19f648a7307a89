#pragma once
// Opening a recorded run in the game's replay viewer from any screen. The viewer plays replays
// through the simulator, a layer above the game rules, so the front end that has it plugs it in
// here; without one (the simulator, a bare test) nothing opens.
//
//   OpenReplayViewer(replayText, [] { /* the screen it was opened from is back */ });

#include <functional>
#include <string>

namespace sh {

// The viewer's opener, set by the front end. True when the viewer opens; false when the replay
// cannot be read (the player is told so in a dialog and nothing else changes).
using ReplayViewerOpener =
    std::function<bool(std::string replayText, std::function<void()> onClose)>;
void SetReplayViewerOpener(ReplayViewerOpener opener);

// Plays `replayText` on the board in the viewer. When the player closes it, the screen it was
// opened from is loaded again and then `onClose` runs (to reopen a panel on it, say). False,
// with a dialog saying why, when the text is no replay this game can play, or with no viewer.
bool OpenReplayViewer(std::string replayText, std::function<void()> onClose = {});

}  // namespace sh
