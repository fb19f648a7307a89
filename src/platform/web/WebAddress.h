#pragma once

#include <string>

namespace sh {

// An http:// or https:// address with a host, and nothing in it that could end it early when it
// is passed on (white space, quotes, a backtick). Every address from outside is checked with it:
// the daily server's, the services' links, the promoted games' pages.
bool IsWebAddress(const std::string& url);

}  // namespace sh
