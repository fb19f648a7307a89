#pragma once
// How a leaderboard entry reads on the trophy screen.

#include <cstddef>
#include <cstdint>
#include <string>

namespace sh {

struct LeaderboardRowText {
  std::string rank;   // "1."
  std::string score;  // the kill chain; empty for plain values
  std::string depth;  // the depth digits, or the plain value
  std::string player;
  bool showScore = true;  // the skull and the score text
};

// A row has room for this many characters of the player's alias; a longer one is cut.
inline constexpr size_t kMaxAliasCharacters = 24;

// The combined score's text is split: score = its last three characters read as a number,
// depth = the rest without the leading result digit. "scoreOdyssee" shows the value plainly.
LeaderboardRowText MakeRowText(int index, const std::string& leaderboardId, int64_t value,
                               const std::string& alias);
// Every run of characters other than ASCII letters, digits and white space removed.
std::string CleanAlias(const std::string& alias);

}  // namespace sh
