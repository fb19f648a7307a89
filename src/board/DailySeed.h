#pragma once

#include <optional>
#include <string_view>

namespace sh {

// The daily board seed: the decimal digits of day, month and year, each
// without leading zeros, read as one integer (18 December 2026 -> 18122026).
// Different dates can share a seed (1 November and 11 January both give
// 111YYYY); that is how the daily boards have always been seeded.
// Throws std::invalid_argument for an impossible date or when the digits do
// not fit a 32-bit integer (only with years of more than four digits).
int DailySeedFromDate(int year, int month, int day);

// Reads the "fixedDailyTime" preference text: "YYYY-MM-DD HH:MM:SS" or just
// "YYYY-MM-DD"; month and day may drop their leading zero. Returns nullopt for
// an empty or malformed text or an impossible date.
std::optional<int> DailySeedFromText(std::string_view fixedDailyTime);

}  // namespace sh
