#pragma once
// One run's score and the rules of a mode's table of best runs.

#include <cstdint>
#include <string>

#include "board/Unit.h"
#include "world/PersistentData.h"

namespace sh {

inline constexpr size_t kHighscoreTableSize = 10;

// Result digit (2 win, 1 loss), then the depth, then the chain as at least three digits, read as
// one number: a win at depth 10 with chain 5 is 210005. Clamped to the largest int32 a record
// holds.
int32_t GetCombinedScore(int32_t result, int32_t depth, int32_t chain);

// A local table's entry: no player name.
Score MakeScore(bool win, int32_t depth, int32_t chain, Unit::DeathType deathType);

// Adds the run, keeps the table best first (among equal scores the older entry stays ahead)
// and drops whatever falls past the tenth place.
void InsertScore(Highscores& table, Score score);

}  // namespace sh
