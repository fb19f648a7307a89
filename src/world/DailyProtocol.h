#pragma once
// The daily challenge's requests and the reading of their answers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/WebRequest.h"
#include "world/DailyServerSettings.h"
#include "world/DailyTime.h"
#include "world/PersistentData.h"

namespace sh {

WebRequest ProbeRequest(const DailyServerSettings& s);
WebRequest TimeRequest(const DailyServerSettings& s);
WebRequest IdRequest(const DailyServerSettings& s);
// The form in the server's field order; `replay` (the run's replay JSON) is sent last when given.
WebRequest UploadRequest(const DailyServerSettings& s, const Score& score,
                         const std::string& userID, const LocalDateTime& day,
                         const std::string& username, const std::string& replay);
// The game's view of the day: the first kDailyTop rows, and with `userID` the caller's own row
// wherever it ranks. A server that does not know the extension answers the whole day.
inline constexpr int kDailyTop = 51;
WebRequest TableRequest(const DailyServerSettings& s, const LocalDateTime& day,
                        const std::string& userID);
// A verified run's replay, for the game's viewer.
WebRequest RunReplayRequest(const DailyServerSettings& s, int64_t run);

// Letters and digits only: "Jo Doe!" becomes "JoDoe".
std::string CleanUsername(std::string_view typed);
// The id as issued, every whitespace character removed.
std::string CleanUserId(std::string_view body);

struct DailyRow {
  Score score;
  int64_t run = 0;  // the run's number when the server verified it; 0: nothing to watch
};

struct DailyTableData {
  std::vector<DailyRow> rows;  // rank order
  // The caller's own row as the server placed it; rank 0 when the answer has none.
  int ownRank = 0;
  DailyRow own;
  // The rows say whether they were verified: a server that places the caller's row itself.
  bool placesOwnRow = false;
};

// The day's table from its JSON; nullopt when the body is not a table. Members a row does not
// need (or carries broken) are passed over.
std::optional<DailyTableData> ParseDailyTable(std::string_view body);

}  // namespace sh
