/*
 * Limits requests per address with token buckets that are refilled by arithmetic on the elapsed
 * time when a request comes in, so no timer is needed. One mutex guards the map, the buckets and
 * the sweep time.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace sh::server {

// A request costs one token, so a burst below 1 would refuse everything.
RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(perSecond), burst_(std::max(1.0, burst)) {}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
  if (perSecond_ <= 0) return true;
  std::lock_guard lock(mutex_);
  // Full buckets hold no information: drop them now and then so the map cannot grow without end.
  if (now - lastSweep_ > std::chrono::seconds(60)) {
    lastSweep_ = now;
    // With perSecond 2 and burst 10, a bucket left at 4 tokens counts as full after 3 idle
    // seconds.
    std::erase_if(buckets_, [&](const auto& item) {
      const double idle = std::chrono::duration<double>(now - item.second.last).count();
      return item.second.tokens + idle * perSecond_ >= burst_;
    });
  }
  auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!fresh) {
    const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
    bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_);
    bucket.last = now;
  }
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

}  // namespace sh::server
