/*
 * Checks how a calendar date becomes the integer seed of the daily board. DailySeedFromDate takes
 * numbers and throws on a bad date, while DailySeedFromText takes stored text and answers with an
 * empty optional instead. Each test walks a table and streams the failing input, so a broken row
 * can be identified without a debugger.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "board/DailySeed.h"

namespace sh {
namespace {

struct DateCase {
  int year;
  int month;
  int day;
  // Rows that must be rejected hold 0 here, and that value is never compared.
  int seed;
};

// The seed is day, month and year written one after another as decimal digits: 5 March 2024 gives
// 5, 3, 2024 and so 532024. The year 47483647 with 2 January gives 2147483647, the top of a 32-bit
// int.
TEST(DailySeedTest, JoinsDayMonthYearWithoutLeadingZeros) {
  const DateCase cases[] = {
      {2026, 12, 18, 18122026}, {2024, 3, 5, 532024},
      {2024, 3, 7, 732024},     {2024, 2, 29, 2922024},
      {2000, 10, 1, 1102000},   {47483647, 1, 2, 2147483647},  // the largest seed that fits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DailySeedFromDate(c.year, c.month, c.day), c.seed)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

// Without padding the digits can be split in two ways: 1 November and 11 January 2026 both read
// 1112026. Padding would remove the clash but change existing seeds.
TEST(DailySeedTest, SomeDatesShareASeed) {
  EXPECT_EQ(DailySeedFromDate(2026, 11, 1), DailySeedFromDate(2026, 1, 11));
  EXPECT_EQ(DailySeedFromDate(2026, 12, 1), DailySeedFromDate(2026, 2, 11));
  EXPECT_NE(DailySeedFromDate(2026, 11, 1), DailySeedFromDate(2027, 1, 11));
}

// Year 47483648 is one past the largest that fits with 2 January. The century row matters too:
// 1900 is not a leap year, though 2000 is.
TEST(DailySeedTest, RejectsImpossibleDatesAndOverflow) {
  const DateCase invalid[] = {
      {2024, 0, 10, 0}, {2024, 13, 1, 0},    {2024, 4, 31, 0},    {2023, 2, 29, 0},
      {1900, 2, 29, 0}, {2024, 1, 0, 0},     {2024, 1, 32, 0},    {0, 1, 1, 0},
      {-2024, 1, 1, 0}, {47483648, 1, 2, 0}, {999999, 12, 31, 0},
  };
  for (const auto& c : invalid) {
    EXPECT_THROW(DailySeedFromDate(c.year, c.month, c.day), std::invalid_argument)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

struct TextCase {
  const char* text;
  std::optional<int> seed;
};

// The first nine rows parse and the rest must yield nullopt. Month, day and hour may have one
// digit, but the year needs exactly four. The time may be left out entirely, yet once present it
// needs hours, minutes and seconds in range, with nothing after it.
TEST(DailySeedTest, ParsesTheStoredDailyTime) {
  const TextCase cases[] = {
      {"2026-12-18 09:30:00", 18122026},
      {"2026-12-18 9:30:00", 18122026},
      {"2026-12-18", 18122026},
      {"2024-3-7", 732024},
      {"2024-03-05 23:59:59", 532024},
      {"2024-02-29 00:00:00", 2922024},
      {"2000-02-29", 2922000},
      {"2026-11-01", 1112026},
      {"2026-1-11", 1112026},
      {"", std::nullopt},
      {"2023-02-29", std::nullopt},
      {"1900-02-29", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"2024-00-10", std::nullopt},
      {"2024-04-31", std::nullopt},
      {"2024-01-00", std::nullopt},
      {"24-01-01", std::nullopt},
      {"02024-01-01", std::nullopt},
      {"2024-001-01", std::nullopt},
      {"2024/01/01", std::nullopt},
      {"-2024-01-01", std::nullopt},
      {" 2024-01-01", std::nullopt},
      {"2024-01-01 ", std::nullopt},
      {"2024-01-01x", std::nullopt},
      {"2024-01-01T10:00:00", std::nullopt},
      {"2024-01-01 10:00", std::nullopt},
      {"2024-01-01 24:00:00", std::nullopt},
      {"2024-01-01 10:60:00", std::nullopt},
      {"2024-01-01 10:00:60", std::nullopt},
      {"2024-01-01 10:00:00 PM", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DailySeedFromText(c.text), c.seed) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace sh
