/*
 * Holds the practised day in one optional behind a mutex; while it is empty, a daily run takes its
 * day from the preferences.
 */
#include "world/DailyPractice.h"

#include <mutex>
#include <tuple>

#include "platform/engine/Engine.h"

namespace sh {
namespace {

std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}
// Touch it only with Lock() held.
std::optional<LocalDateTime>& Day() {
  static std::optional<LocalDateTime> day;
  return day;
}
auto DateKey(const LocalDateTime& t) { return std::tuple(t.year, t.month, t.day); }

}  // namespace

bool CanPractise(const LocalDateTime& day, const LocalDateTime& today) {
  // The hour plays no part. With today at 26 December 2026, the 24th and 25th pass; on the 24th
  // itself no day does.
  return DateKey(day) >= DateKey(kFirstDailyDay) && DateKey(day) < DateKey(today);
}

void BeginDailyPractice(const LocalDateTime& day) {
  std::lock_guard lock(Lock());
  // The whole day at its start, as the board seed reads it.
  Day() = LocalDateTime{day.year, day.month, day.day, 0, 0, 0};
}

void EndDailyPractice() {
  std::lock_guard lock(Lock());
  Day().reset();
}

std::optional<LocalDateTime> DailyPracticeDay() {
  std::lock_guard lock(Lock());
  return Day();
}

bool IsDailyPractice() { return DailyPracticeDay().has_value(); }

std::string DailyRunDayText() {
  // Asked once and kept as a copy, so a practice ended between the check and the use does no harm.
  if (const auto day = DailyPracticeDay()) return FormatDailyTime(*day);
  return Engine::Instance().prefs.GetString("fixedDailyTime", "");
}

}  // namespace sh
