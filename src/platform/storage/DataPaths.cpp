#include "platform/storage/DataPaths.h"

#include <cstdlib>
#include <string_view>
#include <utility>

namespace sh {

namespace {
std::filesystem::path& Override() {
  static std::filesystem::path dir;
  return dir;
}

std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}
}  // namespace

void SetUserDataDirOverride(std::filesystem::path dir) { Override() = std::move(dir); }

std::filesystem::path UserDataDir() {
  if (!Override().empty()) return Override();
  if (auto dir = Env("SHIELDHOOK_DATA_DIR"); !dir.empty()) return std::filesystem::path(dir);
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (auto xdg = std::filesystem::path(Env("XDG_DATA_HOME")); xdg.is_absolute())
    return xdg / "shieldhook";
  if (auto home = Env("HOME"); !home.empty())
    return std::filesystem::path(home) / ".local" / "share" / "shieldhook";
  return std::filesystem::path(".") / "shieldhook-data";
}

std::filesystem::path PreferencesFile() { return UserDataDir() / "preferences.json"; }

}  // namespace sh
