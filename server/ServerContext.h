#pragma once
// What the route handlers share. Internal to the server library.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "server/AccessLog.h"
#include "server/DailyTableCache.h"
#include "server/DayTables.h"
#include "server/Metrics.h"
#include "server/Options.h"
#include "server/PendingChecks.h"
#include "server/RateLimiter.h"
#include "server/ReplayChecker.h"
#include "server/RunPlayback.h"
#include "server/Storage.h"
#include "server/TrustedProxies.h"

namespace sh::server {

struct ServerContext {
  Options options;
  std::unique_ptr<Storage> storage;
  std::unique_ptr<RateLimiter> limiter;
  std::unique_ptr<ReplayChecker> checker;  // null: replays are kept unchecked
  std::unique_ptr<RunPlayback> playback;   // null with the checker
  std::unique_ptr<PendingChecks> pending;  // replays that found every checker busy
  std::atomic<int64_t> lastIdleSweep{0};   // when ids that never stored anything were last removed
  std::unique_ptr<DayTables> days;
  DailyTableCache tables;  // whole-day answers, kept with the table generation they show
  TrustedProxies proxies;
  Metrics metrics;
  AccessLog accessLog;
  std::function<Metrics::Live()> connections;  // figures for /metrics kept elsewhere

  // The player's address: the TCP peer, or behind a trusted proxy the address it forwarded.
  std::string ClientOf(const httplib::Request& req) const {
    if (proxies.empty()) return req.remote_addr;
    std::string chain;
    for (auto [it, end] = req.headers.equal_range("X-Forwarded-For"); it != end; ++it)
      chain += (chain.empty() ? "" : ",") + it->second;
    return proxies.ClientOf(req.remote_addr, chain);
  }

  std::chrono::system_clock::time_point Now() const {
    return options.now ? options.now() : std::chrono::system_clock::now();
  }
};

// Answers with a status and one plain line (control characters dropped, length bounded).
void Answer(httplib::Response& res, int status, std::string_view line);
void AnswerJson(httplib::Response& res, const std::string& json);
// Reads the body into `body` unless it grows past `limit` (then answers 413 and returns false).
bool ReadBody(const httplib::ContentReader& reader, size_t limit, std::string& body,
              httplib::Response& res);

void AddDailyRoutes(httplib::Server& http, ServerContext& context);
void AddServiceRoutes(httplib::Server& http, ServerContext& context);
void AddWebRoutes(httplib::Server& http, ServerContext& context);
void AddReplayRoutes(httplib::Server& http, ServerContext& context);
void AddOperatorRoutes(httplib::Server& http, ServerContext& context);

}  // namespace sh::server
