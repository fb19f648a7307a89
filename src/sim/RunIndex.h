#pragma once
// The run index: one line per finished run, kept beside the replay files, so the list of runs
// and their statistics outlive the replays that are pruned. Lines are only ever appended; a
// later line for the same replay (a retried run that ended again, a run starred) replaces the
// earlier one when read.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sh {

class RecordWriter;

struct RunEntry {
  std::string date;    // "YYYY-MM-DD": the day's date for a daily, the local date otherwise
  std::string mode;    // "normal", "expert", "daily", "odysee"
  std::string result;  // "win", "loss" or "abandoned"
  int32_t depth = 0;   // as shown: expert depths count from 1 too
  int32_t chain = 0;   // longest kill chain
  int32_t combinedScore = 0;
  std::string cause;   // the hero's death type ("lava", "spike", ...)
  std::string replay;  // the replay's file name in the folder
  bool practice = false;
  bool starred = false;

  bool operator==(const RunEntry&) const = default;
};

inline constexpr std::string_view kRunIndexName = "runs.tsv";

std::filesystem::path RunIndexPath(const std::filesystem::path& replayFolder);

// One line, without its newline: the fields in the order above, tab-separated.
std::string FormatRunLine(const RunEntry& entry);
// nullopt with `why` set for a line that is not a run.
std::optional<RunEntry> ParseRunLine(std::string_view line, std::string& why);

// The runs of an index text, oldest first, one per replay. A line that is not a run is logged
// and skipped; every other line is kept.
std::vector<RunEntry> ParseRunIndex(std::string_view text);
// The same from the index file; no file is no runs.
std::vector<RunEntry> ReadRunIndex(const std::filesystem::path& file);

// Appends the run's line: on `writer`'s thread when given, before returning otherwise.
void AppendRunEntry(const std::filesystem::path& replayFolder, const RunEntry& entry,
                    RecordWriter* writer);

// "YYYY-MM-DD" (month and day may drop their leading zero) as a day; nullopt when impossible.
std::optional<std::chrono::sys_days> ParseRunDate(std::string_view text);
std::string FormatRunDate(std::chrono::sys_days day);
// Today in the player's time zone, "YYYY-MM-DD".
std::string LocalRunDate();

}  // namespace sh
