/*
 * Decides which score server the daily talks to and completes its addresses. Load tries the
 * command line, then the environment, then server.json, and takes the first usable one. A bad
 * command-line address is handed back as an error, while a bad environment value or file is logged
 * and leads on to the next source or to empty settings.
 */
#include "world/DailyServerSettings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/storage/BoundedRead.h"
#include "platform/web/WebAddress.h"

namespace sh {

namespace {
std::string WithSlash(std::string url) {
  // An empty address stays empty, so that Empty() can still tell that none is set.
  if (!url.empty() && url.back() != '/') url += '/';
  return url;
}

bool ReadMember(const nlohmann::json& doc, const char* key, std::string& out, std::string& error) {
  // A missing member is no error and leaves `out` as it was; one of another type is.
  if (!doc.contains(key)) return true;
  if (!doc[key].is_string()) {
    error = std::string("\"") + key + "\" must be a text";
    return false;
  }
  out = doc[key].get<std::string>();
  return true;
}
}  // namespace

DailyServerSettings DailyServerSettings::FromUrl(std::string url) {
  DailyServerSettings s;
  s.serverBase = WithSlash(std::move(url));
  s.gameFolder = s.serverBase;
  s.probePage = s.serverBase + "time.php";
  return s;
}

DailyServerSettings& DailyServerSettings::Current() {
  static thread_local DailyServerSettings current;
  // Being thread_local, a change made on one thread is not seen on another.
  return current;
}

namespace {
// The address in server.json, or an empty one; a broken file gives `error`.
DailyServerSettings ReadFile(const std::filesystem::path& file, std::string& error) {
  DailyServerSettings s;
  std::error_code ec;
  // No file means no setting: the result is empty and `error` stays untouched.
  if (!std::filesystem::exists(file, ec)) return s;
  const std::optional<std::string> text = ReadFileAtMost(file, 64u << 10, error);
  if (!text) return s;
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return s;
  }
  std::string base, folder, probe;
  if (!ReadMember(doc, "serverBase", base, error) ||
      !ReadMember(doc, "gameFolder", folder, error) || !ReadMember(doc, "probePage", probe, error))
    return s;
  // A folder or probe page without a base is disregarded.
  if (base.empty()) return s;
  // The base fills all three addresses first, then the file's own folder and probe replace theirs.
  s = DailyServerSettings::FromUrl(base);
  if (!folder.empty()) s.gameFolder = WithSlash(folder);
  if (!probe.empty()) s.probePage = probe;
  return s;
}

bool AllWebAddresses(const DailyServerSettings& s, std::string& error) {
  for (const std::string* url : {&s.serverBase, &s.gameFolder, &s.probePage})
    if (!IsWebAddress(*url)) {
      error = "the daily server address must start with http:// or https://, not '" + *url + "'";
      return false;
    }
  return true;
}
}  // namespace

std::optional<DailyServerSettings> DailyServerSettings::Load(const std::filesystem::path& dataDir,
                                                             const std::string& commandLineUrl,
                                                             std::string& error) {
  if (!commandLineUrl.empty()) {
    DailyServerSettings s = FromUrl(commandLineUrl);
    if (!AllWebAddresses(s, error)) return std::nullopt;
    return s;
  }
  // A broken setting of the player's is reported and passed over: the game still starts, on the
  // next source or on its own server.
  std::string why;
  // A variable set to nothing counts as not set.
  if (const char* env = std::getenv("SHIELDHOOK_SERVER"); env && *env) {
    DailyServerSettings s = FromUrl(env);
    if (AllWebAddresses(s, why)) return s;
    Log::Error("SHIELDHOOK_SERVER ignored: {0}", why);
    // Must be cleared, because an empty why is what marks the file as readable further down.
    why.clear();
  }
  const std::filesystem::path file = dataDir / "server.json";
  DailyServerSettings s = ReadFile(file, why);
  // Empty settings pass unchecked, since an empty address would fail the http test.
  if (why.empty() && (s.Empty() || AllWebAddresses(s, why))) return s;
  Log::Error("{0} ignored: {1}", file.string(), why);
  return DailyServerSettings{};
}

}  // namespace sh
