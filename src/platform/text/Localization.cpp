/*
 * Loads one table of texts per supported language and answers lookups from the current language,
 * then from English, then with the key itself. LoadDirectory fills tables_ through LoadFile and
 * leaves current_ alone, so tables and language can be set in either order. Get and Has read both
 * without a lock, so neither may change while another thread looks up a text. The static functions
 * at the end turn a stored setting, environment variable or locale string into a name that
 * SetLanguage accepts.
 */
#include "platform/text/Localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets/AssetPaths.h"
#include "platform/engine/Log.h"
#include "platform/storage/BoundedRead.h"
#include "platform/storage/Preferences.h"

namespace sh {

namespace {

// Also a file name and a key of tables_, so it has to match the entry in Languages() letter for
// letter.
constexpr std::string_view kEnglish = "English";

// Guards reported_ of every instance. A mutex member would make Localization impossible to move,
// and the lambda in Instance() could no longer return one by value.
std::mutex& ReportedMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Lower-case parts of a locale: "zh-Hant_TW.UTF-8" gives "zh", "hant", "tw". The last part is
// pushed even when empty, so there is at least one element and callers may use front().
std::vector<std::string> SplitLocale(std::string_view locale) {
  // "pt_BR.UTF-8@euro": the encoding and modifier say nothing about the language.
  locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  std::vector<std::string> parts;
  std::string part;
  for (char c : locale) {
    if (c == '_' || c == '-') {
      parts.push_back(Lower(part));
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(Lower(part));
  return parts;
}

}  // namespace

Localization& Localization::Instance() {
  static Localization instance = [] {
    Localization loaded;
    loaded.LoadDirectory(AssetsDir() / "lang");
    return loaded;
  }();
  return instance;
}

// Each name is also the stem of its file and the key of its table. A new language needs a JSON
// file of that name, and a branch in LanguageFromLocale to be picked from a device locale.
const std::vector<std::string_view>& Localization::Languages() {
  static const std::vector<std::string_view> languages = {
      "English", "German", "Spanish", "Portuguese", "Russian", "Japanese", "ChineseSimplified"};
  return languages;
}

bool Localization::IsSupported(std::string_view name) {
  const auto& all = Languages();
  return std::find(all.begin(), all.end(), name) != all.end();
}

// Adds the usable texts of one file to the table. False means at least one problem was logged, not
// that the table is empty: with one bad entry among ten, the other nine are still stored.
bool Localization::LoadFile(const std::filesystem::path& file, Table& table) {
  // A language table is tens of kilobytes; a megabyte is no table.
  std::string error;
  const std::optional<std::string> read = ReadFileAtMost(file, 1u << 20, error);
  if (!read) {
    Log::Error("Localization: {0}", error);
    return false;
  }
  const std::string& text = *read;

  // The parser keeps the last of two equal keys; the callback sees both, so a
  // copy-paste slip in a table is reported instead of silently winning.
  std::set<std::string, std::less<>> seen;
  std::vector<std::string> duplicates;
  auto onEvent = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    // Depth 1 is the outer object. Keys of nested objects are not checked, since a nested value is
    // no text and is skipped below.
    if (depth == 1 && event == nlohmann::json::parse_event_t::key && parsed.is_string()) {
      if (!seen.insert(parsed.get<std::string>()).second) {
        duplicates.push_back(parsed.get<std::string>());
      }
    }
    // True keeps the value; false would make the parser drop it from doc.
    return true;
  };
  nlohmann::json doc = nlohmann::json::parse(text, onEvent, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    Log::Error("Localization: {0} is not valid JSON (or not UTF-8); its texts are not used",
               file.string());
    return false;
  }
  if (!doc.is_object()) {
    Log::Error("Localization: {0} must hold one object of key to text; its texts are not used",
               file.string());
    return false;
  }
  bool clean = duplicates.empty();
  for (const auto& key : duplicates) {
    Log::Error("Localization: {0} has the key \"{1}\" twice; the last one is used", file.string(),
               key);
  }
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      Log::Error("Localization: {0}: \"{1}\" is not a text; skipped", file.string(), key);
      clean = false;
      continue;
    }
    auto textValue = value.get<std::string>();
    if (textValue.empty()) {
      // An empty text would blank a label; English (or the key) shows instead.
      Log::Error("Localization: {0}: \"{1}\" is empty; skipped", file.string(), key);
      clean = false;
      continue;
    }
    table.insert_or_assign(key, std::move(textValue));
  }
  return clean;
}

bool Localization::LoadDirectory(const std::filesystem::path& dir) {
  tables_.clear();
  {
    std::lock_guard lock(ReportedMutex());
    reported_.clear();
  }
  bool ok = true;
  for (std::string_view language : Languages()) {
    const auto file = dir / (std::string(language) + ".json");
    std::error_code error;
    // The overload with an error_code does not throw, so a path that cannot be examined is treated
    // like a missing file.
    if (!std::filesystem::is_regular_file(file, error)) {
      if (language == kEnglish) {
        Log::Error("Localization: {0} is missing; every text shows its key", file.string());
        ok = false;
      } else {
        Log::Warning("Localization: {0} is missing; {1} shows English", file.string(), language);
      }
      continue;
    }
    Table table;
    if (!LoadFile(file, table)) ok = false;
    // Stored even after a failed load: an unreadable file leaves an empty table, and its lookups
    // go on to English.
    tables_.emplace(std::string(language), std::move(table));
  }
  return ok;
}

void Localization::SetLanguage(std::string_view name) {
  if (!IsSupported(name)) {
    Log::Warning("Localization: unsupported language \"{0}\"; using English", name);
    current_ = kEnglish;
    return;
  }
  current_ = name;
}

const Localization::Table* Localization::Find(std::string_view language) const {
  auto it = tables_.find(language);
  return it == tables_.end() ? nullptr : &it->second;
}

std::string Localization::Get(std::string_view key) const {
  for (std::string_view language : {std::string_view(current_), kEnglish}) {
    if (const Table* table = Find(language)) {
      if (auto it = table->find(key); it != table->end()) return it->second;
    }
  }
  bool first = false;
  {
    // The texts are shared by boards on several threads; only this note is written to.
    std::lock_guard lock(ReportedMutex());
    first = reported_.insert(std::string(key)).second;
  }
  if (first) Log::Warning("Localization: no text for key \"{0}\"", key);
  return std::string(key);
}

bool Localization::Has(std::string_view key) const {
  for (std::string_view language : {std::string_view(current_), kEnglish}) {
    if (const Table* table = Find(language); table && table->contains(key)) return true;
  }
  return false;
}

std::vector<std::string> Localization::Keys(std::string_view language) const {
  std::vector<std::string> keys;
  if (const Table* table = Find(language)) {
    keys.reserve(table->size());
    for (const auto& entry : *table) keys.push_back(entry.first);
  }
  return keys;
}

std::string Localization::LanguageFromLocale(std::string_view locale) {
  const auto parts = SplitLocale(locale);
  const std::string& language = parts.front();
  if (language == "de") return "German";
  if (language == "es") return "Spanish";
  if (language == "pt") return "Portuguese";
  if (language == "ru") return "Russian";
  if (language == "ja") return "Japanese";
  if (language == "zh") {
    // Only the simplified script is offered; a traditional-script device reads English.
    for (size_t i = 1; i < parts.size(); ++i) {
      if (parts[i] == "hant" || parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") {
        return std::string(kEnglish);
      }
    }
    // "zh_CN" and plain "zh" end here; "zh-Hant" and "zh_TW" have already returned English.
    return "ChineseSimplified";
  }
  return std::string(kEnglish);
}

// The first variable that is set and not empty decides: LC_ALL=C with LANG=de_DE gives English
// here, as "c" matches no language.
std::string Localization::DeviceLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(variable); value && *value) {
      return LanguageFromLocale(value);
    }
  }
  return std::string(kEnglish);
}

std::string Localization::DeviceLanguage(const std::vector<std::string>& preferredLocales) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::string_view locale(value);
    const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    // LC_ALL=C.UTF-8 has the base "C" and is passed over, so LANG=de_DE after it still gives
    // German.
    if (base == "C" || base == "POSIX") continue;
    return LanguageFromLocale(locale);
  }
  if (!preferredLocales.empty()) return LanguageFromLocale(preferredLocales.front());
  return std::string(kEnglish);
}

std::string Localization::PreferredLanguage(const Preferences& prefs) {
  const std::string stored = prefs.GetString("language");
  // Only an empty setting asks the device, by its variables alone; a stored name outside
  // Languages() gives English.
  if (stored.empty()) return DeviceLanguage();
  return IsSupported(stored) ? stored : std::string(kEnglish);
}

}  // namespace sh
