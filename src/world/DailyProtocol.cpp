/*
 * Builds the daily challenge's web requests from the server settings and turns the answers into
 * plain data; nothing is sent here. Outgoing text is shaped for where it goes, as form fields for
 * an upload and percent-encoded for a query. Answers are read leniently: a part that is absent or
 * broken falls back to 0 or a default, and a body that is no score table gives nullopt.
 */
#include "world/DailyProtocol.h"

#include <nlohmann/json.hpp>

#include "world/PersistentDataJson.h"

namespace sh {

namespace {
// Compares the ranges directly, so the answer does not depend on the locale and a negative char is
// simply no match.
bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string PercentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    if (IsAsciiAlnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      // char may be signed: without the cast a byte such as 0xC3 could shift to a negative index
      // into kHex. As it is, 0xC3 becomes %C3.
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

// More ranks than any day has players; a larger one is no rank.
constexpr int64_t kMaxRank = 100'000'000;
// The largest run number the server's viewer address takes (18 digits).
constexpr int64_t kMaxRun = 999'999'999'999'999'999;

// A row's run number when the row says the server verified it.
int64_t WatchableRun(const nlohmann::json& row) {
  if (!row.is_object()) return 0;
  const auto verified = row.find("verified");
  const auto run = row.find("run");
  // The comparison is with the JSON boolean, so a 1 or the text "true" does not count as verified.
  if (verified == row.end() || *verified != true || run == row.end() || !run->is_number_integer())
    return 0;
  const int64_t id = run->get<int64_t>();
  // An unsigned number too large for int64_t comes out negative from the conversion and so ends as
  // 0 as well.
  return id >= 1 && id <= kMaxRun ? id : 0;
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
  // Without a replay the field is left out altogether rather than sent empty.
  if (!replay.empty()) form.emplace_back("replay", replay);
  return WebRequest::Post(s.gameFolder + "Daily/uploadDailyScore.php?", std::move(form));
}

WebRequest TableRequest(const DailyServerSettings& s, const LocalDateTime& day,
                        const std::string& userID) {
  std::string url = s.gameFolder + "Daily/displayDailyScores.php?year=" + std::to_string(day.year) +
                    "&month=" + std::to_string(day.month) + "&day=" + std::to_string(day.day) +
                    "&top=" + std::to_string(kDailyTop);
  // Encoded so that an '&' or '=' within the id cannot start another parameter.
  if (!userID.empty()) url += "&user=" + PercentEncoded(userID);
  return WebRequest::Get(std::move(url));
}

WebRequest RunReplayRequest(const DailyServerSettings& s, int64_t run) {
  return WebRequest::Get(s.serverBase + "api/run/" + std::to_string(run) + "/replay");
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

std::optional<DailyTableData> ParseDailyTable(std::string_view body) {
  Highscores table;
  std::string error;
  if (!FromJson(body, table, error) || !table.scores) return std::nullopt;
  DailyTableData out;
  out.rows.reserve(table.scores->size());
  // FromJson has already filled the scores; the run numbers start at 0 and are filled in below
  // from the second parse.
  for (Score& score : *table.scores) out.rows.push_back(DailyRow{std::move(score), 0});
  // The members later servers add, read apart so that the rows read as they always did.
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (!doc.is_object()) return out;
  // Rows and JSON entries are paired by index, up to the end of the shorter list.
  if (const auto scores = doc.find("scores"); scores != doc.end() && scores->is_array())
    for (size_t i = 0; i < out.rows.size() && i < scores->size(); ++i) {
      const nlohmann::json& row = (*scores)[i];
      out.rows[i].run = WatchableRun(row);
      // The member's presence is what counts, even when it is false: CoFetchDailyTable then does
      // not look for the player by name.
      if (row.is_object() && row.contains("verified")) out.placesOwnRow = true;
    }
  const auto player = doc.find("player");
  if (player == doc.end() || !player->is_object()) return out;
  const auto rank = player->find("rank");
  const auto row = player->find("row");
  if (rank == player->end() || !rank->is_number_integer() || row == player->end() ||
      !row->is_object())
    return out;
  const int64_t place = rank->get<int64_t>();
  Highscores own;
  // Wrapped as a table of one row, so the player's own row goes through the same FromJson as the
  // listed ones.
  const std::string ownText = nlohmann::json{{"scores", nlohmann::json::array({*row})}}.dump();
  // The upper bound also keeps the rank within int for the cast below. A bad rank or row costs
  // just the own entry; the rows already read are still returned.
  if (place < 1 || place > kMaxRank || !FromJson(ownText, own, error) || !own.scores ||
      own.scores->size() != 1)
    return out;
  out.ownRank = static_cast<int>(place);
  out.own = DailyRow{std::move(own.scores->front()), WatchableRun(*row)};
  return out;
}

}  // namespace sh
