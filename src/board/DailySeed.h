#pragma once

#include <cstdint>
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

// The daily's engine seed, the one source of the engine's random in a daily run: the date as
// the number YYYYMMDD (7 March 2026 -> 20260307), a function of the date only, so that every
// player's same actions give the same run and there is nothing to re-roll. Throws
// std::invalid_argument for an impossible date.
uint64_t DailyEngineSeed(int year, int month, int day);
// The same from a "fixedDailyTime" text as DailySeedFromText reads it.
std::optional<uint64_t> DailyEngineSeedFromText(std::string_view fixedDailyTime);

}  // namespace sh
