#pragma once
// The notice that the data folder takes no writes: shown once, naming the folder, so the player
// does not go on playing progress that is never kept.

namespace sh {

// Shows the notice when a write of the player's data has failed and it was not shown yet;
// true when it was shown now.
bool ShowDataFolderNotice();

}  // namespace sh
