#pragma once
// Whole-file reads and crash-safe whole-file writes for the player's files.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sh {

// Writes to "<path>.tmp", flushes it to disk and renames it over `path`, so a reader sees
// either the old file or the new one, never a mix. On failure the old file is untouched,
// no temporary file is left and `error` (when given) says why. A device or a pipe (such as
// /dev/stdout) is written in place instead, its errors reported the same way. `mode` is the new
// file's permission bits (0600 for a file that holds a secret of the player's).
bool AtomicWriteFile(const std::filesystem::path& path, std::string_view bytes,
                     std::string* error = nullptr, unsigned mode = 0644);

// The two halves of AtomicWriteFile, for a caller that has more to do in between: the bytes
// are safely on disk in "<path>.tmp" once WriteTempFile succeeds, and CommitTempFile renames
// them over `path`. A failed half leaves no temporary file.
bool WriteTempFile(const std::filesystem::path& path, std::string_view bytes,
                   std::string* error = nullptr, unsigned mode = 0644);
bool CommitTempFile(const std::filesystem::path& path, std::string* error = nullptr);
void DiscardTempFile(const std::filesystem::path& path);

// The whole file when it holds at most `maxBytes`; nullopt with `err` set to the errno value on
// failure (ENOENT: no file, EISDIR: a folder, EFBIG: larger). Reads no more than maxBytes + 1.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, int& err,
                                         size_t maxBytes);

// The text of an errno value.
std::string ErrnoText(int err);

}  // namespace sh
