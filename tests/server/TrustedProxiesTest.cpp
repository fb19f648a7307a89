// Whose address a request speaks for: the peer's, or behind a trusted proxy the one it forwarded;
// never what a client wrote itself.
#include <gtest/gtest.h>

#include "server/ServerFixture.h"
#include "server/TrustedProxies.h"

namespace sh::test {
namespace {

using sh::server::TrustedProxies;

TrustedProxies Proxies(const std::vector<std::string>& cidrs) {
  TrustedProxies proxies;
  std::string error;
  for (const std::string& cidr : cidrs) EXPECT_TRUE(proxies.Add(cidr, error)) << error;
  return proxies;
}

TEST(TrustedProxiesTest, TheClientIsTheRightmostUntrustedHop) {
  const TrustedProxies proxies = Proxies({"127.0.0.1", "10.0.0.0/8", "fd00::/8"});
  struct Case {
    const char* peer;
    const char* forwardedFor;
    const char* client;
  };
  const Case cases[] = {
      // Untrusted peers: the header is theirs to write, so it is ignored.
      {"203.0.113.5", "198.51.100.7", "203.0.113.5"},
      {"11.0.0.1", "198.51.100.7", "11.0.0.1"},  // just outside 10.0.0.0/8
      {"127.0.0.2", "198.51.100.7", "127.0.0.2"},
      // A trusted proxy: the address it appended.
      {"127.0.0.1", "198.51.100.7", "198.51.100.7"},
      {"127.0.0.1", "", "127.0.0.1"},
      {"10.255.0.1", " 198.51.100.7 ", "198.51.100.7"},
      // A client that sends its own header gets the proxy's appended after it: still itself.
      {"127.0.0.1", "6.6.6.6, 198.51.100.7", "198.51.100.7"},
      {"127.0.0.1", "10.0.0.5, 198.51.100.7", "198.51.100.7"},
      // Through two trusted proxies.
      {"127.0.0.1", "198.51.100.7, 10.1.2.3", "198.51.100.7"},
      {"127.0.0.1", "10.0.0.9,10.1.1.1", "10.0.0.9"},
      // Garbage where an address should be: the last trusted hop is all that is known.
      {"127.0.0.1", "198.51.100.7, not-an-address", "127.0.0.1"},
      {"127.0.0.1", "198.51.100.7, 10.0.0.2, 1.2.3.4.5", "127.0.0.1"},
      // IPv6, and addresses in their one written form.
      {"fd00::1", "2001:DB8:0::5", "2001:db8::5"},
      {"fe80::1", "2001:db8::5", "fe80::1"},
      {"127.0.0.1", "::ffff:198.51.100.7", "198.51.100.7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.peer) + " / " + c.forwardedFor);
    EXPECT_EQ(proxies.ClientOf(c.peer, c.forwardedFor), c.client);
  }
}

TEST(TrustedProxiesTest, RangesThatAreNotAddressesAreRefused) {
  for (const char* bad :
       {"", "abc", "10.0.0.0/", "10.0.0.0/33", "::1/129", "10.0.0.0/-1", "10.0.0.0/8x", "1.2.3"}) {
    TrustedProxies proxies;
    std::string error;
    EXPECT_FALSE(proxies.Add(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  TrustedProxies proxies = Proxies({"0.0.0.0/0", "::/0"});
  EXPECT_TRUE(proxies.Contains("8.8.8.8"));
  EXPECT_TRUE(proxies.Contains("2001:db8::1"));
}

class TrustedProxyServerTest : public ServerFixture {};

// Twenty players, each with their own forwarded address, through the one peer 127.0.0.1.
TEST_P(TrustedProxyServerTest, OnlyATrustedProxyGivesForwardedPlayersBucketsOfTheirOwn) {
  struct Case {
    std::vector<std::string> trusted;
    bool spoofedLeft;  // the varying address is one a client wrote, left of the proxy's
    int expectOkAtLeast;
    int expectOkAtMost;
  };
  const Case cases[] = {
      {{"127.0.0.1"}, false, 20, 20},
      {{}, false, 3, 4},
      {{"10.0.0.0/8"}, false, 3, 4},
      {{"127.0.0.1"}, true, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trusted.size() << " spoofed " << c.spoofedLeft);
    options_.trustedProxies = c.trusted;
    options_.ratePerSecond = 0.5;
    options_.rateBurst = 3;
    StartServer();
    int ok = 0;
    for (int i = 0; i < 20; ++i) {
      const std::string player = "198.51.100." + std::to_string(i + 1);
      const std::string header = c.spoofedLeft ? player + ", 203.0.113.9" : player;
      ok += client_->Send("GET", "/time.php", "", {"X-Forwarded-For: " + header}).status == 200;
    }
    EXPECT_GE(ok, c.expectOkAtLeast);
    EXPECT_LE(ok, c.expectOkAtMost);
    StopServer();
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, TrustedProxyServerTest,
                         ::testing::Values(std::string("sqlite")));

}  // namespace
}  // namespace sh::test
