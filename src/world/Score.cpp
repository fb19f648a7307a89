/*
 * Turns a finished run into a table entry and ranks it. MakeScore fills the entry and gets its
 * ranking number from GetCombinedScore; InsertScore compares that number alone, so it must be set
 * before the entry is inserted.
 */
#include "world/Score.h"

#include <algorithm>
#include <limits>

#include "board/EnumNames.h"
#include "platform/engine/Log.h"

namespace sh {

int32_t GetCombinedScore(int32_t result, int32_t depth, int32_t chain) {
  std::string chainText = std::to_string(chain);
  // A loss at depth 7 with chain 12 gives "1", "7", "012", so 17012. A chain of 1234 keeps its
  // four digits.
  if (chain >= 0 && chainText.size() < 3) chainText.insert(0, 3 - chainText.size(), '0');
  const std::string text = std::to_string(result) + std::to_string(depth) + chainText;
  // A chain or depth out of any real run's range must not overflow the stored number.
  long long value = 0;
  try {
    value = std::stoll(text);
  } catch (const std::exception&) {
    // Text too long even for 64 bits ends up here, and the check below then clamps it.
    value = std::numeric_limits<long long>::max();
  }
  if (value > std::numeric_limits<int32_t>::max()) {
    Log::Error("Combined score {0} does not fit a record; stored as the largest", text);
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

Score MakeScore(bool win, int32_t depth, int32_t chain, Unit::DeathType deathType) {
  Score s;
  s.result = win ? 2 : 1;
  s.depth = depth;
  s.score = chain;
  s.combinedScore = GetCombinedScore(s.result, depth, chain);
  s.deathtype = std::string(Name(deathType));
  return s;
}

void InsertScore(Highscores& table, Score score) {
  std::vector<Score>& scores = table.scores ? *table.scores : table.scores.emplace();
  scores.push_back(std::move(score));
  // Sorting comes before the cut, so the entry dropped is the lowest, which may be the new one.
  std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) {
    return a.combinedScore > b.combinedScore;
  });
  if (scores.size() > kHighscoreTableSize) scores.resize(kHighscoreTableSize);
}

}  // namespace sh
