#include "platform/assets/AssetManifest.h"

namespace sh::manifest {

// One-shot effects the rules, the hero's buttons and the menus play.
const std::vector<std::string_view>& SoundNames() {
  static const std::vector<std::string_view> kNames{
      // Movement, leaps and landings.
      "step", "debris", "flyingMove", "passby", "jumpSwoosh", "jumpImpact", "leap",
      // Shield and hook.
      "drawShield", "drawHook", "shieldSwoosh", "shieldThrow", "shieldImpact", "shieldDrop",
      "shieldPickup", "hookThrow", "hookImpact", "pushImpact",
      // Hits, hazards and enemy attacks.
      "playerHit", "stunImpact", "lavaImpact", "arrowShoot", "teleport", "bombDrop", "fuse", "bomb",
      // Board and menus.
      "exitOpen", "menuAppear", "buttonSound"};
  return kNames;
}

// Music and ambience: they loop until stopped, and their names end in "Music" or "Ambient",
// which is how the headless back end tells them from effects.
const std::vector<std::string_view>& MusicNames() {
  static const std::vector<std::string_view> kNames{"menuMusic", "gameMusic", "resultMusic",
                                                    "desertAmbient"};
  return kNames;
}

}  // namespace sh::manifest
