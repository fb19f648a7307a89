#pragma once
// Every text the player sees is looked up by key in one table per language
// (assets/lang/<Language>.json, a flat object of key to text). A key missing
// from the current language falls back to English; a key missing from English
// comes back as the key itself, logged once, so a gap shows instead of crashing.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sh {

class Preferences;

class Localization {
 public:
  // The process-wide tables; the first call loads AssetsDir()/lang in English.
  static Localization& Instance();

  // Empty tables (every key reads as itself); tests build their own.
  Localization() = default;

  // Replaces the tables with the files of the supported languages found in `dir`.
  // False when English is missing or any file is malformed (each problem is
  // logged; a bad file counts as empty, a bad entry is skipped).
  bool LoadDirectory(const std::filesystem::path& dir);

  // An unsupported name is logged and selects English.
  void SetLanguage(std::string_view name);
  const std::string& CurrentLanguage() const { return current_; }

  // The text, with "{0}"-style placeholders left for the caller to fill.
  std::string Get(std::string_view key) const;
  // True when the current language or English has the key.
  bool Has(std::string_view key) const;
  // Keys of one language's table, sorted (empty for a language not loaded).
  std::vector<std::string> Keys(std::string_view language) const;

  // The supported languages in menu order; "English" first.
  static const std::vector<std::string_view>& Languages();
  static bool IsSupported(std::string_view name);

  // A POSIX locale ("de_DE.UTF-8", "zh_CN", "pt-BR") to a supported language
  // name; anything else, Traditional Chinese included, is "English".
  static std::string LanguageFromLocale(std::string_view locale);
  // The device language from LC_ALL, LC_MESSAGES, then LANG.
  static std::string DeviceLanguage();
  // The same, falling back on the device's preferred locales (most preferred first) when the
  // variables are unset or name only the plain "C"/"POSIX" locale.
  static std::string DeviceLanguage(const std::vector<std::string>& preferredLocales);
  // The stored "language" when supported, else the device language.
  static std::string PreferredLanguage(const Preferences& prefs);

 private:
  using Table = std::map<std::string, std::string, std::less<>>;

  static bool LoadFile(const std::filesystem::path& file, Table& table);
  const Table* Find(std::string_view language) const;

  std::map<std::string, Table, std::less<>> tables_;
  std::string current_ = "English";
  // Keys already reported missing, so a label redrawn each frame logs once.
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace sh
