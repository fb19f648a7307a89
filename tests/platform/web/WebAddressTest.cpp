/*
 * Checks which strings IsWebAddress accepts, with one table row per rule: a lower-case http or
 * https scheme, a host that isn't empty, and no space, line break, quote or backtick.
 */
#include <gtest/gtest.h>

#include "platform/web/WebAddress.h"

namespace sh {
namespace {

TEST(WebAddress, OnlyHttpAddressesWithAHostAndNothingThatEndsThemEarly) {
  struct Case {
    const char* url;
    bool good;
  } cases[] = {
      {"https://example.org/games/", true},
      {"http://127.0.0.1:8080", true},
      {"https://", false},
      {"http:///etc/passwd", false},
      {"ftp://example.org/", false},
      {"file:///home", false},
      {"javascript:alert(1)", false},
      {"example.org", false},
      {"", false},
      {" https://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n", false},
      {"https://example.org/\"", false},
      {"https://example.org/'", false},
      {"https://example.org/`id`", false},
      {"HTTPS://example.org", false},  // as the game has always read them: lower case only
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.good) << c.url;
}

}  // namespace
}  // namespace sh
