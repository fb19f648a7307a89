#pragma once
// Calendar dates as the daily protocol writes them.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace sh::server {

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const CivilDate&) const = default;
};

// A real day of years 1..9999, or nullopt.
std::optional<CivilDate> MakeDate(int year, int month, int day);
// "Y-M-D": digits only, month and day of one or two digits, year of up to four.
std::optional<CivilDate> ParseDashedDate(std::string_view text);
// Reads a whole decimal number of 1 to `maxDigits` digits, or nullopt.
std::optional<int> ParseSmallNumber(std::string_view text, size_t maxDigits);

// Year, "-", month, "-", day without leading zeros: 2024-3-7.
std::string DashedDate(const CivilDate& date);
// The UTC date of `time`, and its time as "ddMMyyyyHHmmss".
CivilDate UtcDate(std::chrono::system_clock::time_point time);
std::string ServerTimeText(std::chrono::system_clock::time_point time);
// Whole days from `a` to `b`.
int DaysBetween(const CivilDate& a, const CivilDate& b);

}  // namespace sh::server
