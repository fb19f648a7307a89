#pragma once
// A past day's daily played again for practice: that day's boards and randomness, unranked and
// never uploaded. Held in memory only, so the preferences that fix today's daily stay as they
// are, and a practice left half way is not taken up again: it starts afresh from the month view.

#include <optional>
#include <string>

#include "world/DailyTime.h"

namespace sh {

// The first day of the daily challenge: no day before it can be practised.
inline constexpr LocalDateTime kFirstDailyDay{2026, 12, 24};

// Whether `day` can be practised when the server's today is `today`: from the first day of the
// daily up to yesterday.
bool CanPractise(const LocalDateTime& day, const LocalDateTime& today);

// The next daily run plays `day` for practice; cleared by EndDailyPractice.
void BeginDailyPractice(const LocalDateTime& day);
void EndDailyPractice();
// The practised day while a practice is set.
std::optional<LocalDateTime> DailyPracticeDay();
bool IsDailyPractice();

// The day a daily run plays, as the "fixedDailyTime" text: the practised day, else that
// preference.
std::string DailyRunDayText();

}  // namespace sh
