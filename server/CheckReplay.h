#pragma once

namespace sh::server {

// `shieldhook-server check-replay DATE RESULT DEPTH SCORE LIMIT_MS`: reads a daily replay on
// standard input, plays it headless and prints "verified" or "suspect REASON". Run by
// ReplayChecker as a child; returns the exit status.
int CheckReplayMain(int argc, char** argv);

}  // namespace sh::server
