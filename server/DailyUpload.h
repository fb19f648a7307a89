#pragma once
// The checks an uploaded daily result must pass, matching what the game sends.

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "server/FormParser.h"
#include "server/Storage.h"

namespace sh::server {

inline constexpr std::array<std::string_view, 5> kDeathTypes{"lava", "spike", "bomb", "melee",
                                                             "ranged"};
inline constexpr size_t kMaxUsernameLength = 32;

// Checks the upload form (any field order) against the server's UTC date, with the game's own
// rules for the combined score and the name's cleaning. Returns the entry to
// store (its user not yet looked up), or nullopt with a one-line `reason`.
std::optional<DailyEntry> ValidateDailyUpload(const FormFields& form,
                                              std::chrono::system_clock::time_point now,
                                              std::string& reason);

}  // namespace sh::server
