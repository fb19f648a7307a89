#pragma once
// How a score server is set up: by the command line of shieldhook-server, or by the game when it
// runs one in-process.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace sh::server {

enum class VerifyMode { off, flag, reject };

struct Options {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: a free port, see Server::port()
  // "sqlite:PATH" or "postgresql://..." (a libpq connection address).
  std::string database = "sqlite:shieldhook.db";
  // Each open connection holds a thread while it is kept alive: at least the number of clients
  // expected at once.
  int threads = 32;
  // Lets several server processes listen on one port; the kernel shares the connections out.
  bool reusePort = false;
  VerifyMode verifyReplays = VerifyMode::flag;
  // The program that plays an uploaded replay (shieldhook-server itself); empty: replays are
  // kept unchecked. Run as a child so a hostile replay can be killed at the time limit.
  std::string replayChecker;
  std::chrono::milliseconds replayTimeLimit{5000};
  std::string promoFile;  // served as the cross-promotion list; empty: 404
  // The web pages (the day's table, the run viewer) and the game's sprites they draw with;
  // empty: no web front end.
  std::string webDir;
  std::string spritesDir;
  // A line per request ("-": standard output); empty: none.
  std::string accessLog;

  // Abuse limits.
  size_t maxFormBytes = 64 * 1024;
  size_t maxReplayBytes = 256 * 1024;
  size_t maxCloudBytes = 1024 * 1024;
  size_t maxTargetBytes = 2048;
  size_t maxHeaderBytes = 8192;
  double ratePerSecond = 20.0;  // per address; 0 switches the limit off
  double rateBurst = 60.0;
  // How long a day's in-memory table may go without asking the database (one key lookup)
  // whether another process changed it. 0: at every read, one look in flight at a time.
  std::chrono::milliseconds tableRecheck{0};
  // Slow clients: the time a whole request (headers and body) may take to arrive, and the
  // connections one address may hold open at once (0: no cap).
  std::chrono::milliseconds requestDeadline{10'000};
  size_t maxConnectionsPerAddress = 16;
  // Peers (ADDRESS or ADDRESS/BITS) whose X-Forwarded-For names the client: the proxies in
  // front of the server. Every other peer's header is ignored.
  std::vector<std::string> trustedProxies;

  // The server's clock; tests and the game's own checks may pin it.
  std::function<std::chrono::system_clock::time_point()> now;
};

}  // namespace sh::server
