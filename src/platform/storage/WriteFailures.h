#pragma once
// Writes of the player's data that failed (a read-only or full data folder). The log alone is
// not enough: the player would go on losing progress without knowing, so the first failure is
// kept until the game has told the player, once.

#include <filesystem>
#include <optional>
#include <string>

namespace sh {

struct WriteFailure {
  std::filesystem::path folder;
  std::string reason;
};

// Any thread: a write of `file` failed for `reason`.
void ReportWriteFailure(const std::filesystem::path& file, const std::string& reason);
// The first failure, once per process; empty before one happened and after it was taken.
std::optional<WriteFailure> TakeWriteFailureNotice();
// Creates `folder` if needed and writes and removes a small file in it; a failure is reported
// as above. True when the folder takes files.
bool ProbeWritableFolder(const std::filesystem::path& folder);
// Forgets what was reported and taken (each test starts clean).
void ResetWriteFailures();

}  // namespace sh
