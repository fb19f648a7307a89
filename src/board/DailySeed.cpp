/*
 * Turns a calendar date, given as numbers or as preference text, into two different seeds: the
 * digits of day, month and year run together, or the number YYYYMMDD. For text, ReadDate moves a
 * string_view forward piece by piece through TakeNumber and TakeChar, and a failure at any step
 * gives nullopt. The numeric functions check the date themselves and throw instead.
 */
#include "board/DailySeed.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace sh {

namespace {

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table unchecked, so it must be 1 to 12; IsValidDate tests that before it
  // calls here.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// Consumes a run of minDigits..maxDigits ASCII digits at the front of text.
std::optional<int> TakeNumber(std::string_view& text, std::size_t minDigits,
                              std::size_t maxDigits) {
  std::size_t length = 0;
  int value = 0;
  while (length < text.size() && length < maxDigits && text[length] >= '0' && text[length] <= '9') {
    value = value * 10 + (text[length] - '0');
    ++length;
  }
  // On failure the text is left as it was, since only a full match removes the prefix.
  if (length < minDigits) {
    return std::nullopt;
  }
  // A longer run than allowed is malformed, not a number followed by more digits.
  if (length < text.size() && text[length] >= '0' && text[length] <= '9') {
    return std::nullopt;
  }
  text.remove_prefix(length);
  return value;
}

bool TakeChar(std::string_view& text, char expected) {
  if (text.empty() || text.front() != expected) {
    return false;
  }
  text.remove_prefix(1);
  return true;
}

// The hour may have one digit, but minute and second need two: 7:05:09 passes and 7:5:9 does not.
// Text after the seconds is left in place for ReadDate to reject.
bool IsValidTime(std::string_view& text) {
  const auto hour = TakeNumber(text, 1, 2);
  if (!hour || *hour > 23 || !TakeChar(text, ':')) {
    return false;
  }
  const auto minute = TakeNumber(text, 2, 2);
  if (!minute || *minute > 59 || !TakeChar(text, ':')) {
    return false;
  }
  const auto second = TakeNumber(text, 2, 2);
  return second && *second <= 59;
}

}  // namespace

int DailySeedFromDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) {
    throw std::invalid_argument("DailySeedFromDate: no such date " + std::to_string(year) + "-" +
                                std::to_string(month) + "-" + std::to_string(day));
  }
  const std::string digits = std::to_string(day) + std::to_string(month) + std::to_string(year);
  int64_t value = 0;
  for (const char digit : digits) {
    value = value * 10 + (digit - '0');
    // Checked after each digit, so value is at most the int maximum before the next multiplication
    // and the 64-bit sum cannot overflow.
    if (value > std::numeric_limits<int>::max()) {
      throw std::invalid_argument("DailySeedFromDate: the seed digits " + digits +
                                  " do not fit a 32-bit integer");
    }
  }
  return static_cast<int>(value);
}

namespace {
struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
};

std::optional<Date> ReadDate(std::string_view fixedDailyTime) {
  std::string_view text = fixedDailyTime;
  const auto year = TakeNumber(text, 4, 4);
  if (!year || !TakeChar(text, '-')) {
    return std::nullopt;
  }
  const auto month = TakeNumber(text, 1, 2);
  if (!month || !TakeChar(text, '-')) {
    return std::nullopt;
  }
  const auto day = TakeNumber(text, 1, 2);
  if (!day) {
    return std::nullopt;
  }
  // After the day comes either nothing or one space and a whole time; a lone trailing space fails
  // because IsValidTime then finds no hour.
  if (!text.empty() && (!TakeChar(text, ' ') || !IsValidTime(text))) {
    return std::nullopt;
  }
  if (!text.empty() || !IsValidDate(*year, *month, *day)) {
    return std::nullopt;
  }
  return Date{*year, *month, *day};
}
}  // namespace

std::optional<int> DailySeedFromText(std::string_view fixedDailyTime) {
  const auto date = ReadDate(fixedDailyTime);
  if (!date) return std::nullopt;
  // Cannot throw for a date ReadDate accepted: with a four-digit year the largest seed is
  // 31129999, which fits an int.
  return DailySeedFromDate(date->year, date->month, date->day);
}

uint64_t DailyEngineSeed(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) {
    throw std::invalid_argument("DailyEngineSeed: no such date " + std::to_string(year) + "-" +
                                std::to_string(month) + "-" + std::to_string(day));
  }
  // Month and day stay below 100, so the fields never overlap and each date gets its own number: 1
  // November 2026 gives 20261101 and 11 January gives 20260111. Widening the year first keeps a
  // very large one from overflowing int.
  return static_cast<uint64_t>(year) * 10000 + static_cast<uint64_t>(month) * 100 +
         static_cast<uint64_t>(day);
}

std::optional<uint64_t> DailyEngineSeedFromText(std::string_view fixedDailyTime) {
  const auto date = ReadDate(fixedDailyTime);
  if (!date) return std::nullopt;
  return DailyEngineSeed(date->year, date->month, date->day);
}

}  // namespace sh
