#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace sh::server {

// A token bucket per client address: `burst` requests at once, refilled at `perSecond`.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  RateLimiter(double perSecond, double burst);
  // False when the address has used up its bucket. Always true with perSecond 0.
  bool Allow(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point last;
  };
  double perSecond_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point lastSweep_{};
};

}  // namespace sh::server
