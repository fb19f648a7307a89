/*
 * Picks the privacy page's address, an empty environment variable counting as unset, and appends
 * query parameters to addresses.
 */
#include "services/WebPages.h"

#include <cstdlib>

namespace sh {

std::string PrivacyPageAddress() {
  const char* env = std::getenv("SHIELDHOOK_PRIVACY_URL");
  return env && *env ? std::string(env) : std::string(kPrivacyPageAddress);
}

std::string WithQuery(const std::string& address, const std::string& key,
                      const std::string& value) {
  // "page" is joined with '?', "page?a=1" with '&'.
  const char joint = address.find('?') == std::string::npos ? '?' : '&';
  return address + joint + key + '=' + value;
}

}  // namespace sh
