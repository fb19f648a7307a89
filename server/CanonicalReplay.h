#pragma once
// An uploaded replay in the one form the server keeps: only the members the game writes, in one
// order, without whitespace. What a replay means is left to the checker that plays it.

#include <optional>
#include <string>
#include <string_view>

namespace sh::server {

// The canonical text, or nullopt with `reason` set when `text` is not a replay's shape.
std::optional<std::string> CanonicalReplay(std::string_view text, std::string& reason);

}  // namespace sh::server
