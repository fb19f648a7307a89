#pragma once
// The preference store: typed values by key, persisted as one file in the
// user's data folder. Writes are atomic (temp file, flush, rename); a missing
// or corrupt file is logged and read as empty, and a corrupt one is kept aside.
//
// A key holds one value, and setting another type replaces it, with one exception:
// a float and a bool may stand side by side under the same key (a volume and its
// on/off switch share "sound" and "music"); each getter reads its own.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace sh {

class Preferences {
 public:
  using Value = std::variant<std::string, int, float, bool>;
  // Room for a whole persistent record copy and the high-score tables, many times over.
  static constexpr uintmax_t kMaxFileBytes = 16u << 20;
  // What one key holds: a string or an int, or a float and/or a bool.
  struct Entry {
    std::variant<std::monostate, std::string, int> text;
    std::optional<float> level;
    std::optional<bool> flag;
  };

  // `file` empty: memory only (nothing is written).
  explicit Preferences(std::filesystem::path file = {});

  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  bool GetBool(const std::string& key, bool fallback = false) const;
  void SetString(const std::string& key, std::string value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetBool(const std::string& key, bool value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the file; false (logged) when it cannot be written. The old file stays intact.
  bool Save();
  // Re-reads the file; a corrupt file is logged and leaves the store empty.
  void Load();

  // A key set for a passing use that the file must never hold (a watched replay sets its run's
  // mode and day): until EndLoans, Save writes what the key held when it was lent (or leaves it
  // out), and EndLoans puts that value back. Lending a lent key again changes nothing.
  void Lend(const std::string& key);
  void EndLoans();

  const std::filesystem::path& File() const { return file_; }
  // Changes with every write, so readers can cache a value until it moves.
  uint64_t Version() const { return version_; }

 private:
  // A getter asking for a type the key does not hold: logged once per key and type.
  void ReportWrongType(const std::string& key, const char* type) const;

  std::filesystem::path file_;
  std::map<std::string, Entry> values_;
  std::map<std::string, std::optional<Entry>> lent_;
  mutable std::set<std::string> reported_;
  uint64_t version_ = 0;
};

}  // namespace sh
