/*
 * Checks the conversions between the server's clock text, the device's local time and the texts
 * the game stores, shows and uploads. The server's body is read as UTC and turned into the zone
 * set in TZ, then written in the stored form and parsed back. The tests change TZ for the whole
 * process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "world/DailyTime.h"

namespace sh {
namespace {

TEST(DailyTime, TheServersAnswerReadInTheDevicesZone) {
  struct Case {
    const char* zone;
    const char* body;
    std::optional<std::string> local;  // as stored under "fixedDailyTime"
  };
  // The body is day, month, year, hour, minute and second in 14 digits, and one trailing newline
  // is allowed. Wrong lengths, hour 24, day 0 and 29 February 2023 give no value.
  const Case cases[] = {
      {"UTC0", "07032024093005", "2024-03-07 09:30:05"},
      {"UTC0", "07032024093005\n", "2024-03-07 09:30:05"},
      {"CET-1", "31122023230000", "2024-01-01 00:00:00"},
      {"EST5", "01012024030000", "2023-12-31 22:00:00"},
      {"UTC0", "29022024000000", "2024-02-29 00:00:00"},
      {"UTC0", "29022023000000", std::nullopt},
      {"UTC0", "0703202409300", std::nullopt},
      {"UTC0", "070320240930055", std::nullopt},
      {"UTC0", "", std::nullopt},
      {"UTC0", "07-03-2024 0930", std::nullopt},
      {"UTC0", "07032024243005", std::nullopt},
      {"UTC0", "00032024093005", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " '" + c.body + "'");
    setenv("TZ", c.zone, 1);
    tzset();
    std::optional<LocalDateTime> t = ServerTimeToLocal(c.body);
    ASSERT_EQ(t.has_value(), c.local.has_value());
    // Rejected bodies have nothing to format.
    if (!t) continue;
    EXPECT_EQ(FormatDailyTime(*t), *c.local);
    std::optional<LocalDateTime> back = ParseDailyTime(FormatDailyTime(*t));
    ASSERT_TRUE(back);
    EXPECT_EQ(FormatDailyTime(*back), *c.local) << "read back with the same form";
  }
  unsetenv("TZ");
  tzset();
}

TEST(DailyTime, CountdownAndUploadDate) {
  struct Case {
    LocalDateTime t;
    const char* left;
    const char* date;
  };
  // Time is counted to 23:59:59, so 20:54:50 leaves 3h 5m 9s. The upload date has no leading
  // zeros.
  const Case cases[] = {
      {{2024, 3, 7, 20, 54, 50}, "3h 5m 9s", "2024-3-7"},
      {{2024, 12, 31, 0, 0, 0}, "23h 59m 59s", "2024-12-31"},
      {{2024, 1, 1, 23, 59, 59}, "0h 0m 0s", "2024-1-1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeLeftText(c.t), c.left);
    EXPECT_EQ(DateDashText(c.t), c.date);
  }
  EXPECT_FALSE(ParseDailyTime("2024-3-7 09:30:05")) << "only the form the game writes";
  EXPECT_FALSE(ParseDailyTime(""));
}

}  // namespace
}  // namespace sh
