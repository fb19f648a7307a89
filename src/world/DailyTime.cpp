/*
 * Reads the score server's UTC stamp and the stored daily text into LocalDateTime, and writes such
 * values back out as text. Both parsers test the length first, then let Digits read fixed columns
 * and Valid refuse impossible dates. The writers make no such test and print whatever fields they
 * are given.
 */
#include "world/DailyTime.h"

#include <cstdio>
#include <ctime>

namespace sh {

namespace {
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // February 2000 gets 29 days because 400 divides the year, while February 1900 gets 28.
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool Valid(const LocalDateTime& t) {
  // The month is tested before the day because DaysInMonth indexes its table with it: month 13
  // would read past the end.
  return t.year >= 1 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
         t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// Reads `n` characters without a bounds check, so callers must test the size of `s` first.
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\n";
  const size_t a = s.find_first_not_of(ws);
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}
}  // namespace

// "07032024153000" is 7 March 2024, 15:30:00 UTC, and comes out as 16:30:00 on a device one hour
// ahead.
std::optional<LocalDateTime> ServerTimeToLocal(std::string_view body) {
  const std::string_view s = Trim(body);
  LocalDateTime utc;
  if (s.size() != 14 || !Digits(s, 0, 2, utc.day) || !Digits(s, 2, 2, utc.month) ||
      !Digits(s, 4, 4, utc.year) || !Digits(s, 8, 2, utc.hour) || !Digits(s, 10, 2, utc.minute) ||
      !Digits(s, 12, 2, utc.second) || !Valid(utc))
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = utc.year - 1900;
  tm.tm_mon = utc.month - 1;
  tm.tm_mday = utc.day;
  tm.tm_hour = utc.hour;
  tm.tm_min = utc.minute;
  tm.tm_sec = utc.second;
  const std::time_t when = timegm(&tm);
  std::tm local{};
  // localtime_r need not read the time zone setting by itself, so it is loaded first.
  tzset();
  if (when == static_cast<std::time_t>(-1) || !localtime_r(&when, &local)) return std::nullopt;
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string FormatDailyTime(const LocalDateTime& t) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

std::optional<LocalDateTime> ParseDailyTime(std::string_view s) {
  LocalDateTime t;
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' ||
      s[16] != ':' || !Digits(s, 0, 4, t.year) || !Digits(s, 5, 2, t.month) ||
      !Digits(s, 8, 2, t.day) || !Digits(s, 11, 2, t.hour) || !Digits(s, 14, 2, t.minute) ||
      !Digits(s, 17, 2, t.second) || !Valid(t))
    return std::nullopt;
  return t;
}

std::string TimeLeftText(const LocalDateTime& t) {
  // At 20:54:50 this is 3 * 3600 + 5 * 60 + 9 = 11109 seconds, shown as "3h 5m 9s".
  const int left = (23 - t.hour) * 3600 + (59 - t.minute) * 60 + (59 - t.second);
  return std::to_string(left / 3600) + "h " + std::to_string(left / 60 % 60) + "m " +
         std::to_string(left % 60) + "s";
}

std::string DateDashText(const LocalDateTime& t) {
  return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day);
}

std::string IsoDateText(const LocalDateTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return text;
}

}  // namespace sh
