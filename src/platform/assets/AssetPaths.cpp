/*
 * Picks the folder the game's assets are read from. The lookups build the candidate list afresh on
 * each call, keeping nothing but the folder given to SetExecutableDir(), so that call has to come
 * before the first lookup it should affect.
 */
#include "platform/assets/AssetPaths.h"

#include <cstdlib>
#include <system_error>

namespace sh {

namespace {

std::filesystem::path g_executableDir;

std::filesystem::path ExecutableDir() {
  if (!g_executableDir.empty()) return g_executableDir;
  std::error_code error;
  // An unreadable link gives an empty path instead of an exception, and the shared folder then
  // drops out of the candidates.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

// Every asset set has the English texts; a folder without them is not one.
bool HoldsAssets(const std::filesystem::path& dir) {
  std::error_code error;
  return std::filesystem::is_regular_file(dir / "lang" / "English.json", error);
}

}  // namespace

std::vector<std::filesystem::path> AssetsDirCandidates() {
  std::vector<std::filesystem::path> candidates;
  if (const char* env = std::getenv("SHIELDHOOK_ASSETS"); env && *env) candidates.emplace_back(env);
  // For /opt/game/bin this gives /opt/game/share/shieldhook, with the ".." folded away.
  if (auto exe = ExecutableDir(); !exe.empty())
    candidates.push_back((exe / ".." / "share" / "shieldhook").lexically_normal());
  return candidates;
}

std::filesystem::path FindAssetsDir() {
  for (const auto& dir : AssetsDirCandidates())
    if (HoldsAssets(dir)) return dir;
  return {};
}

std::filesystem::path AssetsDir() {
  if (auto found = FindAssetsDir(); !found.empty()) return found;
  const auto candidates = AssetsDirCandidates();
  return candidates.empty() ? std::filesystem::path("assets") : candidates.back();
}

void SetExecutableDir(std::filesystem::path dir) { g_executableDir = std::move(dir); }

}  // namespace sh
