#pragma once

#include <string>

namespace sh::test {

struct DailyRun {
  std::string replay;  // the replay JSON, as the game uploads it
  int result = 0;
  int depth = 0;
  int chain = 0;
};

// Plays a whole daily run of `date` ("YYYY-MM-DD") headless, always taking the first cell the
// first possible action offers, and returns its replay and outcome.
DailyRun PlayDailyRun(const std::string& date);

}  // namespace sh::test
