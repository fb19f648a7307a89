#pragma once
// Where the game's own files (art, clips, sounds, texts) are read from.

#include <filesystem>

namespace sh {

// $SHIELDHOOK_ASSETS_DIR when set, else the override, else the source tree's assets/ folder.
std::filesystem::path AssetsDir();
void SetAssetsDirOverride(std::filesystem::path dir);

}  // namespace sh
