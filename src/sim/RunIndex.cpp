/*
 * Keeps a list of runs as a text file in the replay folder, one line of ten tab-separated fields
 * for each run. FormatRunLine and ParseRunLine hold the two sides of one field order, so they and
 * kFields must change together. Runs are added by appending; a later line with the same replay
 * name replaces the earlier one when the file is read. A line that does not parse is logged and
 * skipped, and the rest of the list still loads.
 */
#include "sim/RunIndex.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/storage/AppendFile.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/RecordWriter.h"

namespace sh {

namespace {

constexpr size_t kFields = 10;
// Far above 10,000 runs; a file beyond it is not an index.
constexpr size_t kMaxIndexBytes = size_t{64} << 20;

// A field never holds the separators; the texts written are the game's own names.
std::string Clean(std::string_view text) {
  // Each separator becomes one space. Left in, a tab would shift the fields after it and a line
  // break would split the run in two.
  std::string out(text);
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

// The whole text must be one number from 0 up: "", "12x" and "-1" are refused, and so is a value
// too large for 32 bits. `out` may have changed even on false.
bool ParseInt(std::string_view text, int32_t& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size() && out >= 0;
}

bool ParseFlag(std::string_view text, bool& out) {
  if (text != "0" && text != "1") return false;
  out = text == "1";
  return true;
}

// The replay is opened from the folder by this name: it must not lead anywhere else.
bool IsPlainFileName(std::string_view name) {
  // Refusing a leading dot rules out ".." along with the hidden names.
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

}  // namespace

std::filesystem::path RunIndexPath(const std::filesystem::path& replayFolder) {
  return replayFolder / kRunIndexName;
}

std::string FormatRunLine(const RunEntry& e) {
  std::string line;
  line.reserve(96);
  for (const std::string& field :
       {Clean(e.date), Clean(e.mode), Clean(e.result), std::to_string(e.depth),
        std::to_string(e.chain), std::to_string(e.combinedScore), Clean(e.cause), Clean(e.replay),
        std::string(e.practice ? "1" : "0"), std::string(e.starred ? "1" : "0")}) {
    // The tab is added only once the line has text, so the date, which comes first, must not be
    // empty or a field would be lost.
    if (!line.empty()) line += '\t';
    line += field;
  }
  return line;
}

std::optional<RunEntry> ParseRunLine(std::string_view line, std::string& why) {
  // Accepts files whose lines end in a carriage return and a line feed.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::array<std::string_view, kFields> f;
  size_t count = 0;
  for (size_t start = 0;;) {
    const size_t tab = line.find('\t', start);
    // Tested before the store, so an eleventh field is refused and never written past the array.
    // Empty fields count: two tabs in a row enclose one.
    if (count == kFields) {
      why = "more than " + std::to_string(kFields) + " fields";
      return std::nullopt;
    }
    f[count++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (count != kFields) {
    why = std::to_string(count) + " fields, not " + std::to_string(kFields);
    return std::nullopt;
  }
  RunEntry e;
  if (!ParseRunDate(f[0])) {
    why = "no date";
    return std::nullopt;
  }
  e.date = std::string(f[0]);
  e.mode = std::string(f[1]);
  e.result = std::string(f[2]);
  if (e.mode.empty()) {
    why = "no mode";
    return std::nullopt;
  }
  if (e.result != "win" && e.result != "loss" && e.result != "abandoned") {
    why = "no result";
    return std::nullopt;
  }
  if (!ParseInt(f[3], e.depth) || !ParseInt(f[4], e.chain) || !ParseInt(f[5], e.combinedScore)) {
    why = "a number that is not one";
    return std::nullopt;
  }
  // Unlike the mode, the cause may be empty.
  e.cause = std::string(f[6]);
  e.replay = std::string(f[7]);
  if (!IsPlainFileName(e.replay)) {
    why = "no replay file name";
    return std::nullopt;
  }
  if (!ParseFlag(f[8], e.practice) || !ParseFlag(f[9], e.starred)) {
    why = "a flag that is not 0 or 1";
    return std::nullopt;
  }
  return e;
}

std::vector<RunEntry> ParseRunIndex(std::string_view text) {
  std::vector<RunEntry> runs;
  std::unordered_map<std::string, size_t> byReplay;
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    // Without a final line break `end` is npos and the rest of the text is taken, so the last line
    // is read too.
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    std::string why;
    std::optional<RunEntry> entry = ParseRunLine(line, why);
    if (!entry) {
      Log::Warning("Run index line {0} skipped: {1}", lineNumber, why);
      continue;
    }
    // The map holds each replay's place in `runs`. A repeated name overwrites that place, so the
    // order is that of first appearance: lines A, B and a newer A give the newer A, then B.
    auto [it, added] = byReplay.try_emplace(entry->replay, runs.size());
    if (added)
      runs.push_back(std::move(*entry));
    else
      runs[it->second] = std::move(*entry);
  }
  return runs;
}

std::vector<RunEntry> ReadRunIndex(const std::filesystem::path& file) {
  int err = 0;
  std::optional<std::string> text = ReadWholeFile(file, err, kMaxIndexBytes);
  if (!text) {
    // A missing file is normal before the first run and gives an empty list without a warning.
    // Other errors also give an empty list, so the caller cannot tell them apart.
    if (err != ENOENT) Log::Warning("Run index not read: {0}: {1}", file.string(), ErrnoText(err));
    return {};
  }
  return ParseRunIndex(*text);
}

void AppendRunEntry(const std::filesystem::path& replayFolder, const RunEntry& entry,
                    RecordWriter* writer) {
  const std::filesystem::path file = RunIndexPath(replayFolder);
  // With a writer the line is only handed over, and this function reports no failure. Without one
  // it is written here and now.
  if (writer) {
    writer->SubmitAppend(file, FormatRunLine(entry));
    return;
  }
  std::error_code ec;
  // The error code is not looked at: if the folder is missing after this, the append fails and is
  // logged.
  std::filesystem::create_directories(replayFolder, ec);
  std::string error;
  if (!AppendFileLine(file, FormatRunLine(entry), &error))
    Log::Warning("Run index not written: {0}", error);
}

std::optional<std::chrono::sys_days> ParseRunDate(std::string_view text) {
  int parts[3] = {0, 0, 0};
  // The widths are upper limits, so a month "2" reads like "02"; the year alone must have exactly
  // four digits.
  const size_t widths[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    const size_t end = i < 2 ? text.find('-') : text.size();
    if (end == std::string_view::npos || end == 0 || end > widths[i]) return std::nullopt;
    if (i == 0 && end != 4) return std::nullopt;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + end, parts[i]);
    if (ec != std::errc{} || ptr != text.data() + end) return std::nullopt;
    text.remove_prefix(i < 2 ? end + 1 : end);
  }
  const std::chrono::year_month_day ymd{std::chrono::year{parts[0]},
                                        std::chrono::month{static_cast<unsigned>(parts[1])},
                                        std::chrono::day{static_cast<unsigned>(parts[2])}};
  // The last part has no dash to split on and can parse as "-1", which the test below 1 refuses.
  // ok() refuses days the month does not have, such as 30 February.
  if (parts[1] < 1 || parts[2] < 1 || !ymd.ok()) return std::nullopt;
  return std::chrono::sys_days{ymd};
}

std::string FormatRunDate(std::chrono::sys_days day) {
  const std::chrono::year_month_day ymd{day};
  char text[16];
  // Padded with zeros, so that dates with four-digit years sort as text in the order of time, and
  // ParseRunDate reads them back.
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

std::string LocalRunDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // The day is the one on the player's clock, not UTC. localtime_r fills the caller's own struct,
  // so other threads do not share it.
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace sh
