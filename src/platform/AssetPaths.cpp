/*
 * Picks the asset folder afresh on each call; an empty environment variable or an empty override
 * counts as unset.
 */
#include "platform/AssetPaths.h"

#include <cstdlib>

namespace sh {

namespace {
std::filesystem::path g_override;
}

std::filesystem::path AssetsDir() {
  if (const char* env = std::getenv("SHIELDHOOK_ASSETS_DIR"); env && *env) return env;
  if (!g_override.empty()) return g_override;
  return SH_DEFAULT_ASSETS_DIR;
}

void SetAssetsDirOverride(std::filesystem::path dir) { g_override = std::move(dir); }

}  // namespace sh
