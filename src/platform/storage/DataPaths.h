#pragma once
// Where the game keeps the player's files: saved runs, the persistent record
// and preferences.

#include <filesystem>

namespace sh {

// The first that is set: the override, $SHIELDHOOK_DATA_DIR, $XDG_DATA_HOME/shieldhook,
// $HOME/.local/share/shieldhook (the account's home when $HOME is unset); else
// ./shieldhook-data.
std::filesystem::path UserDataDir();
// A folder given on the command line wins over the environment; empty clears it.
void SetUserDataDirOverride(std::filesystem::path dir);
std::filesystem::path PreferencesFile();

}  // namespace sh
