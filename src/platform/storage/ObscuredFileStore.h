#pragma once
// The protected file store: whole files by name in the user's data folder,
// scrambled on disk with a key so that a casual edit of a save breaks its
// check instead of granting progress. Not encryption; it keeps honest players
// honest and catches damaged files.
//
// Every write is atomic (temp file, flush, rename) and first keeps the
// previous good copy as "<name>.bak". A read that finds the main copy
// missing, truncated, damaged or written with another key logs it and falls
// back to the backup. A damaged main copy is moved to a numbered
// "<name>.corrupt.N" by the next write, never over the backup or an earlier copy.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sh {

class ObscuredFileStore {
 public:
  static constexpr const char* kKeyVariable = "SHIELDHOOK_SAVE_KEY";
  static constexpr const char* kDefaultKey = "KeloSave/shield-and-hook";
  // The largest file written or read: a whole record with room to spare. A larger one on disk
  // (or a device in its place) is refused after reading one byte more.
  static constexpr size_t kMaxFileBytes = 8u << 20;

  // Files go to `directory`; empty: the user's data folder at the time of each call.
  explicit ObscuredFileStore(std::filesystem::path directory = {});

  void SetDirectory(std::filesystem::path directory);
  std::filesystem::path Directory() const;
  // Empty: $SHIELDHOOK_SAVE_KEY when set, else kDefaultKey.
  void SetKey(std::string key);
  std::string Key() const;

  std::filesystem::path Path(std::string_view name) const;
  // A main copy or a backup is there.
  bool Exists(std::string_view name) const;
  // The main copy, or the backup when the main copy cannot be used; nullopt (logged, with
  // `error` set) when neither can.
  std::optional<std::string> ReadAll(std::string_view name, std::string* error = nullptr) const;
  // The main copy alone, and the backup alone, for a caller that checks their content.
  std::optional<std::string> ReadMain(std::string_view name, std::string* error = nullptr) const;
  std::optional<std::string> ReadBackup(std::string_view name, std::string* error = nullptr) const;
  // Moves a copy whose content cannot be used to a numbered "<name>.corrupt.N", so no later
  // write rotates over it; its new path (logged), or nullopt when it could not be moved.
  enum class Copy { main, backup };
  std::optional<std::filesystem::path> SetAside(std::string_view name, Copy copy);
  // False (logged, `error` set) when the file could not be written; the old copies stay.
  bool WriteAll(std::string_view name, std::string_view bytes, std::string* error = nullptr);
  // Removes the file, its backup, the copies kept aside and any leftovers; false when one
  // could not be removed.
  bool Delete(std::string_view name);

  // The on-disk form, exposed for tests.
  static std::string Scramble(std::string_view plain, std::string_view key, uint64_t nonce);
  static std::optional<std::string> Unscramble(std::string_view stored, std::string_view key,
                                               std::string& error);

 private:
  std::optional<std::string> ReadCopy(const std::filesystem::path& file, std::string& error) const;

  std::filesystem::path directory_;
  std::string key_;
};

}  // namespace sh
