/*
 * Fetches a day's table and makes it ready to show: sends the request, waits for the answer,
 * parses it, caps the names and settles the player's own rank. The outcome is one of three kinds:
 * loadFailed, empty or scores.
 */
#include "world/DailyTable.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/text/TextCap.h"
#include "world/DailyProtocol.h"
#include "world/UsernameMenuController.h"

namespace sh {

// The request is taken by value and lives in the coroutine's frame; `out` is a reference and must
// outlive the wait.
Routine CoSendWebRequest(WebRequest request, WebResponse& out) {
  WebOperation op = Engine::Instance().web.Send(std::move(request));
  auto answered = [&op] { return op.Done(); };
  co_await WaitUntil(answered);
  out = op.Response();
  if (out.Failed()) Log::Info("Web request failed: {0}", out.error);
}

Routine CoFetchDailyTable(LocalDateTime day, DailyTableAnswer& out) {
  Preferences& prefs = Engine::Instance().prefs;
  WebRequest request = TableRequest(DailyServerSettings::Current(), day, prefs.GetString("ID", ""));
  WebResponse response;
  co_await CoSendWebRequest(std::move(request), response);
  // Cleared before the early exits, so a reused answer carries nothing over from an earlier fetch.
  out.rows.clear();
  out.ownRank = 0;
  out.own = {};
  if (response.Failed()) {
    out.kind = DailyTableAnswer::Kind::loadFailed;
    co_return;
  }
  std::optional<DailyTableData> table = ParseDailyTable(response.body);
  if (!table) Log::Warning("The day's table from the server is not a score table");
  // A body that is no table is shown like an empty day; the log tells them apart.
  if (!table || table->rows.empty()) {
    out.kind = DailyTableAnswer::Kind::empty;
    co_return;
  }
  // Names come from other players through the server: no longer than a name can be typed here.
  auto capName = [](DailyRow& row) {
    if (row.score.playername)
      row.score.playername = CapText(*row.score.playername, UsernameMenuController::kNameLimit);
  };
  for (DailyRow& row : table->rows) capName(row);
  capName(table->own);
  if (table->ownRank > 0) {
    out.ownRank = table->ownRank;
    out.own = std::move(table->own);
  } else if (!table->placesOwnRow) {
    // A server that answers the whole day leaves the player to find the own row by name.
    out.ownRank = FindOwnRank(table->rows, prefs.GetString("username", ""));
    if (out.ownRank > 0) out.own = table->rows[static_cast<size_t>(out.ownRank) - 1];
  }
  // Cut after the search by name, so a player ranked 70 is still found although 51 rows remain.
  if (table->rows.size() > static_cast<size_t>(kDailyTop)) table->rows.resize(kDailyTop);
  out.kind = DailyTableAnswer::Kind::scores;
  out.rows = std::move(table->rows);
}

int FindOwnRank(const std::vector<DailyRow>& rows, const std::string& username) {
  // The first match wins, so of several rows with the same name the best-placed is taken.
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].score.playername && *rows[i].score.playername == username)
      return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace sh
