#include "platform/storage/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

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

// The account's home from the password database, for a start without $HOME.
std::string AccountHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || found->pw_dir[0] != '/')
    return {};
  return found->pw_dir;
}
}  // namespace

void SetUserDataDirOverride(std::filesystem::path dir) { Override() = std::move(dir); }

std::filesystem::path UserDataDir() {
  if (!Override().empty()) return Override();
  if (auto dir = Env("SHIELDHOOK_DATA_DIR"); !dir.empty()) return std::filesystem::path(dir);
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (auto xdg = std::filesystem::path(Env("XDG_DATA_HOME")); xdg.is_absolute())
    return xdg / "shieldhook";
  std::string home(Env("HOME"));
  if (home.empty()) home = AccountHome();
  if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / "shieldhook";
  return std::filesystem::path(".") / "shieldhook-data";
}

std::filesystem::path PreferencesFile() { return UserDataDir() / "preferences.json"; }

}  // namespace sh
