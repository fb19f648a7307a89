#pragma once
// Runs a helper program as a child with its input on a pipe and its output read back, under a
// deadline. The child starts with default signal handling and nothing blocked, whatever the
// server set up for itself, and is always reaped before this returns.

#include <chrono>
#include <string>
#include <vector>

namespace sh::server {

enum class ChildEnded { answered, timedOut, failed };

// Runs `program` with `args` (argv[0] is added), `input` on its standard input. Its standard
// output, up to `outputLimit` bytes, goes to `output`; a child that crashed, exited non-zero or
// said too much leaves `output` empty. Killed when `limit` has passed, counted from the start.
// The process must ignore SIGPIPE (a child that exits early would otherwise kill it).
ChildEnded RunChild(const std::string& program, std::vector<std::string> args,
                    std::chrono::milliseconds limit, const std::string& input, size_t outputLimit,
                    std::string& output);

}  // namespace sh::server
