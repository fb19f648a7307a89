#pragma once
// JSON from outside the process (a request line, a replay file) is read with a nesting limit
// checked while parsing: the library's writer and comparisons recurse once per level, so a
// value nested thousands deep would overflow the stack wherever it is used later.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace sh {

inline constexpr int kMaxJsonNesting = 64;

// The parsed value, or nullopt with `error` set ("not valid JSON", or nested too deep).
std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, std::string& error);

}  // namespace sh
