#pragma once
// The line the results screen's Share button copies: what the run was, and where to watch it.

#include <string>

namespace sh {

struct ShareInfo {
  std::string mode;  // "normal", "expert", "daily", "odysee"
  bool win = false;
  int depth = 0;  // as shown
  int chain = 0;
  long long combined = 0;  // the combined score; 0 where the mode has none
  std::string date;        // the daily's day, "YYYY-MM-DD"; empty outside the daily
  std::string runUrl;      // the run viewer's address once the server verified the run, else empty
  bool practice = false;   // a past day's daily played again, unranked
};

std::string ShareLine(const ShareInfo& info);

// The viewer address from the upload's answer: its second line reads "run ID verified" when
// the server played the replay and it matched. Empty otherwise.
std::string RunUrlFromUpload(const std::string& serverBase, const std::string& answer);

}  // namespace sh
