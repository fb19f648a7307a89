#pragma once
// Every art, sound, clip and pooled-object name the game asks for, in one
// place, so a test can check that each has an asset.

#include <string_view>
#include <vector>

namespace sh::manifest {

const std::vector<std::string_view>& SpriteNames();
const std::vector<std::string_view>& ClipNames();
const std::vector<std::string_view>& EffectNames();
const std::vector<std::string_view>& PooledObjectNames();
const std::vector<std::string_view>& SoundNames();
const std::vector<std::string_view>& MusicNames();

}  // namespace sh::manifest
