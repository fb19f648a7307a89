/*
 * Converts dates and clock times to and from the daily protocol's text, working in UTC with
 * std::chrono for the calendar arithmetic. ParseDashedDate cuts its text in three, reads the parts
 * with ParseSmallNumber and leaves the real-day test to MakeDate. DaysBetween goes through ToDays,
 * so month ends and leap years need no code here.
 */
#include "server/CivilDate.h"

#include <charconv>
#include <cstdio>

namespace sh::server {
namespace {

// Checks nothing itself: the fields must name a real day, as those from MakeDate do.
std::chrono::sys_days ToDays(const CivilDate& d) {
  return std::chrono::year_month_day{std::chrono::year{d.year},
                                     std::chrono::month{static_cast<unsigned>(d.month)},
                                     std::chrono::day{static_cast<unsigned>(d.day)}};
}

}  // namespace

std::optional<CivilDate> MakeDate(int year, int month, int day) {
  // Tested before the chrono types are built, since a chrono month or day holds only a small
  // unsigned value and could not keep a number such as 300 for ok() to refuse.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
    return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{year},
                                        std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  // Refuses 31 April, and 29 February outside leap years.
  if (!ymd.ok()) return std::nullopt;
  return CivilDate{year, month, day};
}

std::optional<int> ParseSmallNumber(std::string_view text, size_t maxDigits) {
  // The length cap is what keeps `value` within int: nine digits reach 999999999 at most. Leading
  // zeros are accepted but count as digits.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<CivilDate> ParseDashedDate(std::string_view text) {
  const size_t first = text.find('-');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = text.find('-', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto year = ParseSmallNumber(text.substr(0, first), 4);
  // In "2024-3-7" the dashes are at 4 and 6, so this takes one character from 5. A third dash
  // would fall in the day part and fail there as a non-digit.
  const auto month = ParseSmallNumber(text.substr(first + 1, second - first - 1), 2);
  const auto day = ParseSmallNumber(text.substr(second + 1), 2);
  if (!year || !month || !day) return std::nullopt;
  return MakeDate(*year, *month, *day);
}

std::string DashedDate(const CivilDate& date) {
  return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" +
         std::to_string(date.day);
}

CivilDate UtcDate(std::chrono::system_clock::time_point time) {
  const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(time)};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::string ServerTimeText(std::chrono::system_clock::time_point time) {
  const auto days = std::chrono::floor<std::chrono::days>(time);
  const CivilDate date = UtcDate(time);
  // The time since midnight UTC, cut to whole seconds.
  const std::chrono::hh_mm_ss clock{std::chrono::floor<std::chrono::seconds>(time - days)};
  char text[32];
  std::snprintf(text, sizeof text, "%02d%02d%04d%02d%02d%02d", date.day, date.month, date.year,
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

int DaysBetween(const CivilDate& a, const CivilDate& b) {
  return static_cast<int>((ToDays(b) - ToDays(a)).count());
}

}  // namespace sh::server
