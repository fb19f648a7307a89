#pragma once
// What an operator's monitoring reads from /metrics: requests by route and status, upload checks
// by outcome, the checks waiting, the database's latency and the connections held. Counting is
// a few lock-free increments per request.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/Storage.h"

namespace sh::server {

class Metrics {
 public:
  // Figures kept elsewhere (the HTTP server, the day tables), read when the text is made.
  struct Live {
    size_t active = 0;
    size_t waiting = 0;
    int64_t refused = 0;
    int64_t dayRebuilds = 0;
    int64_t dayUpdates = 0;
    int64_t pendingChecks = -1;  // -1: the database did not say
  };

  // The route a path belongs to, as the label shows it ("upload", "table", ...).
  static std::string_view RouteOf(std::string_view path);

  void CountRequest(std::string_view path, int status);
  void CountCheck(Verification outcome);
  void ObserveQuery(std::chrono::nanoseconds took);
  // Uploads waiting for or in a replay check now.
  std::atomic<int64_t> checksQueued = 0;

  // The Prometheus text exposition format, version 0.0.4.
  std::string Text(const Live& live) const;

 private:
  static constexpr size_t kRoutes = 16;
  static constexpr size_t kStatuses = 600;
  static constexpr std::array<double, 11> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                   0.05,   0.1,   0.25,   0.5,   1.0};
  std::array<std::array<std::atomic<int64_t>, kStatuses>, kRoutes> requests_{};
  std::array<std::atomic<int64_t>, 3> checks_{};
  std::array<std::atomic<int64_t>, kBuckets.size() + 1> queryBuckets_{};
  std::atomic<int64_t> queryMicros_ = 0;
};

}  // namespace sh::server
