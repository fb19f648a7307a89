#pragma once
// Dates and times of the daily challenge: the score server's UTC time in local time, the text
// kept under "fixedDailyTime", and the time left until the next daily.

#include <optional>
#include <string>
#include <string_view>

namespace sh {

struct LocalDateTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool SameDate(const LocalDateTime& other) const {
    return year == other.year && month == other.month && day == other.day;
  }
};

// The server's time answer, "ddMMyyyyHHmmss" in UTC (exactly 14 digits; surrounding whitespace
// is tolerated), in the device's local time zone. Nullopt for anything else or an impossible
// date or time.
std::optional<LocalDateTime> ServerTimeToLocal(std::string_view body);

// The "fixedDailyTime" text, "YYYY-MM-DD HH:MM:SS", which the board scene reads for the seed.
std::string FormatDailyTime(const LocalDateTime& t);
std::optional<LocalDateTime> ParseDailyTime(std::string_view text);

// Time left from `t` until 23:59:59 of its date, as "3h 5m 9s".
std::string TimeLeftText(const LocalDateTime& t);

// "2024-3-7": year, month and day without leading zeros.
std::string DateDashText(const LocalDateTime& t);
// The same day as people write it, zero-padded (2027-01-03), for lines that people read.
std::string IsoDateText(const LocalDateTime& t);

}  // namespace sh
