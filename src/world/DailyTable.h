#pragma once
// Asking the score server, from a routine: one request awaited to its answer, and the day's
// table read into what the menus show.

#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/web/WebRequest.h"
#include "world/DailyProtocol.h"
#include "world/DailyTime.h"
#include "world/PersistentData.h"

namespace sh {

// Sends `request` and resumes, on a frame boundary, once `out` holds the answer. Stopping the
// awaiting routine cancels the request.
Routine CoSendWebRequest(WebRequest request, WebResponse& out);

struct DailyTableAnswer {
  enum class Kind { loadFailed, empty, scores };
  Kind kind = Kind::loadFailed;
  std::vector<DailyRow> rows;  // rank order, at most kDailyTop; set for `scores`
  int ownRank = 0;             // the player's own entry's rank, 0 when there is none
  DailyRow own;
};

// The first rows of the day's table of `day` from the configured server, and the player's own.
Routine CoFetchDailyTable(LocalDateTime day, DailyTableAnswer& out);

// The rank of the first entry named `username` (1-based), or 0.
int FindOwnRank(const std::vector<DailyRow>& rows, const std::string& username);

}  // namespace sh
