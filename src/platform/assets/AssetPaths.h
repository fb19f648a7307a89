#pragma once
// Where the game's own files (art, clips, sounds, texts) are read from.

#include <filesystem>
#include <vector>

namespace sh {

// The folders that may hold the assets, in the order they are tried: $SHIELDHOOK_ASSETS when
// set, then <executable folder>/../share/shieldhook (an installed copy; a build tree links it
// to the source's assets/).
std::vector<std::filesystem::path> AssetsDirCandidates();

// The first candidate that holds the game's files, or empty when none does.
std::filesystem::path FindAssetsDir();

// FindAssetsDir(), or the last candidate when none holds the files (the loads then fail and
// say which file is missing).
std::filesystem::path AssetsDir();

// The executable's folder; the game passes SDL_GetBasePath(). Unset: read from /proc/self/exe.
void SetExecutableDir(std::filesystem::path dir);

}  // namespace sh
