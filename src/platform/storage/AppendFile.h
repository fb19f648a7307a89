#pragma once
// Appending one line to a log-like file (such as the run index) without rewriting it.

#include <filesystem>
#include <string>
#include <string_view>

namespace sh {

// Appends `line` and a newline to `path`, made when missing, and flushes it to disk. When the
// file ends in a line cut short (a crash in the middle of an earlier append), a newline goes
// first, so the torn line stays one bad line and the new one is whole. On failure `error`
// (when given) says why.
bool AppendFileLine(const std::filesystem::path& path, std::string_view line,
                    std::string* error = nullptr);

}  // namespace sh
