#pragma once

#include <string>

namespace sh::test {

struct DailyRun {
  std::string replay;  // the replay JSON, as the game uploads it
  int result = 0;
  int depth = 0;
  int chain = 0;
  std::string deathtype;  // as the results menu receives it
};

// Plays whole daily runs of `date` ("YYYY-MM-DD") headless, picking among the legal actions
// with a generator seeded 1 to `tries`, and returns the replay and outcome of the deepest run
// (the longest chain among equals).
DailyRun PlayDailyRun(const std::string& date, int tries = 1);

}  // namespace sh::test
