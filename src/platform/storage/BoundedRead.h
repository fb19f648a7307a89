#pragma once
// Reads of files and streams that stop one byte past the largest size their reader accepts:
// /dev/zero, an endless pipe or a huge file costs that much memory and then a one-line error,
// never all the memory there is.

#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>

namespace sh {

// The whole file when it holds at most `maxBytes`; nullopt with `err` set otherwise: EISDIR for a
// folder, EFBIG for more than `maxBytes` bytes, else the errno value of the failure (ENOENT: no
// file).
std::optional<std::string> ReadFileAtMost(const std::filesystem::path& path, size_t maxBytes,
                                          int& err);

// The same with the reason as a line for the user: "<path> is a folder", "<path> is larger than
// N bytes", "cannot read <path>: ...".
std::optional<std::string> ReadFileAtMost(const std::filesystem::path& path, size_t maxBytes,
                                          std::string& error);

// The whole stream when it holds at most `maxBytes`, else nullopt with `error` set.
std::optional<std::string> ReadStreamAtMost(std::istream& in, size_t maxBytes, std::string& error);

// One line without its newline. `tooLong`: the line had more than `maxBytes` bytes; what is
// kept of it is dropped and the rest of it skipped, so the next call reads the next line.
enum class LineRead { line, tooLong, end };
LineRead ReadLineAtMost(std::istream& in, size_t maxBytes, std::string& line);

}  // namespace sh
