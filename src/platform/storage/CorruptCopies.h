#pragma once
// Copies of a player's file that could not be used, kept beside it for recovery by hand:
// "<file>.corrupt", then "<file>.corrupt.1", ".corrupt.2" ... numbered after the newest one
// there, so a later copy never replaces an earlier one. Only the newest few are kept.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sh {

inline constexpr size_t kKeptCorruptCopies = 5;

// Moves `file` (or copies it, when `move` is false) to the next numbered name and drops the
// oldest copies beyond kKeptCorruptCopies. The new copy's path, or nullopt with `error` set.
std::optional<std::filesystem::path> KeepCorruptCopy(const std::filesystem::path& file, bool move,
                                                     std::string* error = nullptr);
// The same for `source`, another copy of `file` (its backup), kept under `file`'s numbers.
std::optional<std::filesystem::path> KeepCorruptCopy(const std::filesystem::path& source,
                                                     const std::filesystem::path& file, bool move,
                                                     std::string* error = nullptr);

// The copies kept for `file`, oldest first.
std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& file);

}  // namespace sh
