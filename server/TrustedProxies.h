#pragma once
// The proxies (nginx, a load balancer) whose X-Forwarded-For this server believes. Behind them
// every request comes from the proxy's address; the player's is the one the proxy appended.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sh::server {

class TrustedProxies {
 public:
  // Adds "ADDRESS/BITS" or a single address, IPv4 or IPv6. False with `error` set when it is
  // neither.
  bool Add(std::string_view cidr, std::string& error);
  bool empty() const { return ranges_.empty(); }
  bool Contains(std::string_view address) const;
  // The client a request speaks for: `peer` itself unless it is trusted; then, reading
  // `forwardedFor` from the right, the first address that is not a trusted proxy. Anything a
  // client wrote further left is never reached, so a forged header changes nothing.
  std::string ClientOf(const std::string& peer, std::string_view forwardedFor) const;

 private:
  struct Range {
    bool v6 = false;
    std::array<uint8_t, 16> bytes{};
    int bits = 0;
  };
  std::vector<Range> ranges_;
};

// An address in its one written form ("::ffff:1.2.3.4" as "1.2.3.4"), or empty when `text`
// is not one.
std::string CanonicalAddress(std::string_view text);

}  // namespace sh::server
