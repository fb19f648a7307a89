#pragma once
// The copy of the persistent record kept in the cloud store, and its JSON text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sh {

struct CloudSaveState {
  std::string date;
  int progress = 0;
  std::optional<std::string> version;  // never filled
  std::string persistenDataJSON;
};

// A whole record plus its envelope; anything larger is refused unread.
inline constexpr size_t kMaxCloudRecordBytes = 4 * 1024 * 1024 + 64 * 1024;

std::string ToJson(const CloudSaveState& state);
// Strict: a wrong type, a missing member or an oversized text fails with `error` set.
bool FromJson(std::string_view text, CloudSaveState& out, std::string& error);
// True when `text` is a persistent record every member of which can be read.
bool IsReadableRecord(std::string_view text, std::string& error);
// The progress counter of a readable record (0 when it has no general data), or nothing with
// `error` set.
std::optional<int> RecordProgress(std::string_view text, std::string& error);
// Now in the platform's default text form ("12/24/2026 11:49:41").
std::string CloudDateNow();

}  // namespace sh
