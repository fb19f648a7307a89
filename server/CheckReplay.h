#pragma once

namespace sh::server {

// `shieldhook-server check-replay DATE RESULT DEPTH SCORE DEATHTYPE LIMIT_MS`: reads a daily
// replay on standard input, plays it headless and prints "verified" ("verified abandoned" for a
// run given up) or "suspect REASON". `check-replay BOARD VALUE LIMIT_MS` does the same for a
// services leaderboard's score. Run by ReplayChecker as a child; returns the exit status.
int CheckReplayMain(int argc, char** argv);

// `shieldhook-server run-steps LIMIT_MS`: reads a daily replay on standard input and prints the
// board states of the web viewer, a JSON array: the start, then after each hero action and after
// each enemy turn. Exit status 1 when the replay cannot be played to its end.
int RunStepsMain(int argc, char** argv);

}  // namespace sh::server
