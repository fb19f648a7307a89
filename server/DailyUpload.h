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

// The game's combined score: result digit, depth, chain as at least three digits, as one number.
int64_t CombinedScore(int result, int depth, int chain);
// The game's name cleaning: every whitespace run, then every run of characters other than ASCII
// letters and digits, removed.
std::string CleanUsername(std::string_view name);

// Checks the upload form (any field order) against the server's UTC date. Returns the entry to
// store (its user not yet looked up), or nullopt with a one-line `reason`.
std::optional<DailyEntry> ValidateDailyUpload(const FormFields& form,
                                              std::chrono::system_clock::time_point now,
                                              std::string& reason);

}  // namespace sh::server
