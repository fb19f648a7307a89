/*
 * Works out which address a request should be credited to when it may have come through proxies.
 * Text addresses are parsed into raw bytes, configured ranges are kept in that same form, and
 * membership is a comparison of leading bits. ClientOf builds on this by walking the forwarded
 * list from its right end for as long as the hops fall inside the ranges. With no ranges added
 * nothing is contained, so the peer comes back unchanged.
 */
#include "server/TrustedProxies.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace sh::server {
namespace {

// IPv4 fills only the first four bytes and leaves the rest zero, so `v6` has to match before two
// values are compared.
struct Parsed {
  bool ok = false;
  bool v6 = false;
  std::array<uint8_t, 16> bytes{};
};

std::string_view Trim(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

Parsed ParseAddress(std::string_view text) {
  Parsed parsed;
  if (text.empty() || text.size() > 45) return parsed;
  // inet_pton needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  in_addr v4{};
  in6_addr v6{};
  if (inet_pton(AF_INET, copy.c_str(), &v4) == 1) {
    parsed.ok = true;
    std::memcpy(parsed.bytes.data(), &v4, 4);
  } else if (inet_pton(AF_INET6, copy.c_str(), &v6) == 1) {
    parsed.ok = true;
    // An IPv4-mapped IPv6 address is folded to plain IPv4, so both spellings match the same ranges
    // and a prefix on either is counted out of 32.
    static constexpr uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(&v6, kMapped, 12) == 0) {
      std::memcpy(parsed.bytes.data(), reinterpret_cast<const uint8_t*>(&v6) + 12, 4);
    } else {
      parsed.v6 = true;
      std::memcpy(parsed.bytes.data(), &v6, 16);
    }
  }
  return parsed;
}

}  // namespace

std::string CanonicalAddress(std::string_view text) {
  const Parsed parsed = ParseAddress(Trim(text));
  if (!parsed.ok) return "";
  char out[INET6_ADDRSTRLEN];
  inet_ntop(parsed.v6 ? AF_INET6 : AF_INET, parsed.bytes.data(), out, sizeof out);
  return out;
}

bool TrustedProxies::Add(std::string_view cidr, std::string& error) {
  const size_t slash = cidr.find('/');
  const Parsed parsed = ParseAddress(cidr.substr(0, slash));
  const int maxBits = parsed.v6 ? 128 : 32;
  int bits = maxBits;
  if (parsed.ok && slash != std::string_view::npos) {
    const std::string_view digits = cidr.substr(slash + 1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), bits);
    // from_chars leaves `bits` at the maximum when it fails, so a bad suffix becomes -1 for the
    // check below to reject.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) bits = -1;
  }
  if (!parsed.ok || bits < 0 || bits > maxBits) {
    error = "'" + std::string(cidr) + "' is not an address or ADDRESS/BITS";
    return false;
  }
  ranges_.push_back({parsed.v6, parsed.bytes, bits});
  return true;
}

bool TrustedProxies::Contains(std::string_view address) const {
  const Parsed parsed = ParseAddress(Trim(address));
  if (!parsed.ok) return false;
  return std::any_of(ranges_.begin(), ranges_.end(), [&](const Range& range) {
    if (range.v6 != parsed.v6) return false;
    const int whole = range.bits / 8;
    if (std::memcmp(range.bytes.data(), parsed.bytes.data(), static_cast<size_t>(whole)) != 0)
      return false;
    const int rest = range.bits % 8;
    // Returning here also keeps a /128 range from reading index 16, past the array.
    if (rest == 0) return true;
    // For a /12 range `whole` is 1 and `rest` is 4: the mask is 0xf0, and second bytes 16 and 20
    // both reduce to 16.
    const auto mask = static_cast<uint8_t>(0xff << (8 - rest));
    return (range.bytes[static_cast<size_t>(whole)] & mask) ==
           (parsed.bytes[static_cast<size_t>(whole)] & mask);
  });
}

std::string TrustedProxies::ClientOf(const std::string& peer, std::string_view forwardedFor) const {
  if (!Contains(peer)) return peer;
  std::string client = peer;
  std::string_view rest = forwardedFor;
  // When every hop is trusted, the leftmost one is the answer.
  while (!rest.empty()) {
    const size_t comma = rest.rfind(',');
    const std::string_view hop = comma == std::string_view::npos ? rest : rest.substr(comma + 1);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
    const std::string address = CanonicalAddress(hop);
    // A hop that is no address ends the trust: the last good one is the best we know.
    if (address.empty()) return client;
    client = address;
    if (!Contains(address)) return client;
  }
  return client;
}

}  // namespace sh::server
