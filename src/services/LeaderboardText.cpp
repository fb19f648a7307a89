#include "services/LeaderboardText.h"

#include <cctype>

#include "platform/text/TextCap.h"

namespace sh {

std::string CleanAlias(const std::string& alias) {
  std::string out;
  out.reserve(alias.size());
  for (char c : alias) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes of multi-byte letters are above 127 and go too, as they must.
    if (u < 128 && (std::isalnum(u) || std::isspace(u))) out.push_back(c);
  }
  return out;
}

LeaderboardRowText MakeRowText(int index, const std::string& leaderboardId, int64_t value,
                               const std::string& alias) {
  LeaderboardRowText row;
  row.rank = std::to_string(index + 1) + ".";
  row.player = CapText(CleanAlias(alias), kMaxAliasCharacters);
  const std::string digits = std::to_string(value);
  if (leaderboardId == "scoreOdyssee") {
    row.showScore = false;
    row.depth = digits;
    return row;
  }
  // A value too short to hold a result digit and a chain (never sent by this game) is shown
  // whole as the score rather than cut at a wrong place.
  if (value < 0 || digits.size() < 4) {
    row.score = digits;
    return row;
  }
  const std::string chain = digits.substr(digits.size() - 3);
  row.score = std::to_string(std::stoi(chain));
  row.depth = digits.substr(1, digits.size() - 4);
  return row;
}

}  // namespace sh
