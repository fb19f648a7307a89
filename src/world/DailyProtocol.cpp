/*
 * Builds the daily challenge's web requests and cleans or parses the answers; nothing here sends a
 * request or keeps state. Addresses come from the settings passed in, with time and id under
 * serverBase, upload and table under gameFolder. A bad answer becomes an empty string or nullopt,
 * which the caller has to test.
 */
#include "world/DailyProtocol.h"

#include "world/PersistentDataJson.h"

namespace sh {

namespace {
// Compares with ASCII ranges, so the locale plays no part and the bytes of an accented UTF-8
// letter are rejected.
bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

WebRequest ProbeRequest(const DailyServerSettings& s) { return WebRequest::Get(s.probePage); }
WebRequest TimeRequest(const DailyServerSettings& s) {
  return WebRequest::Get(s.serverBase + "time.php");
}
WebRequest IdRequest(const DailyServerSettings& s) {
  return WebRequest::Get(s.serverBase + "id/getID.php");
}

WebRequest UploadRequest(const DailyServerSettings& s, const Score& score,
                         const std::string& userID, const LocalDateTime& day,
                         const std::string& username, const std::string& replay) {
  // A score without a deathtype is sent as lava.
  std::vector<std::pair<std::string, std::string>> form = {
      {"userID", userID},
      {"result", std::to_string(score.result)},
      {"depth", std::to_string(score.depth)},
      {"score", std::to_string(score.score)},
      {"combinedScore", std::to_string(score.combinedScore)},
      {"deathtype", score.deathtype.value_or("lava")},
      {"date", DateDashText(day)},
      {"username", username},
  };
  if (!replay.empty()) form.emplace_back("replay", replay);
  return WebRequest::Post(s.gameFolder + "Daily/uploadDailyScore.php?", std::move(form));
}

WebRequest TableRequest(const DailyServerSettings& s, const LocalDateTime& day) {
  // Month and day go out without leading zeros: 5 March 2026 gives year=2026&month=3&day=5.
  return WebRequest::Get(s.gameFolder +
                         "Daily/displayDailyScores.php?year=" + std::to_string(day.year) +
                         "&month=" + std::to_string(day.month) + "&day=" + std::to_string(day.day));
}

std::string CleanUsername(std::string_view typed) {
  std::string out;
  for (char c : typed)
    if (IsAsciiAlnum(c)) out += c;
  return out;
}

std::string CleanUserId(std::string_view body) {
  std::string out;
  for (char c : body)
    if (!IsSpace(c)) out += c;
  return out;
}

std::optional<std::vector<Score>> ParseDailyTable(std::string_view body) {
  Highscores table;
  std::string error;
  // Valid JSON without a scores list is refused as well, while an empty list passes and gives an
  // empty vector.
  if (!FromJson(body, table, error) || !table.scores) return std::nullopt;
  return std::move(*table.scores);
}

}  // namespace sh
