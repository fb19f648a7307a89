/*
 * Judges an address by its text alone: a lower-case scheme, then a rest without a leading slash or
 * a listed character.
 */
#include "platform/web/WebAddress.h"

namespace sh {

bool IsWebAddress(const std::string& url) {
  for (const std::string scheme : {"http://", "https://"}) {
    if (url.compare(0, scheme.size(), scheme) != 0) continue;
    const std::string rest = url.substr(scheme.size());
    return !rest.empty() && rest.front() != '/' &&
           rest.find_first_of(" \t\r\n\"'`") == std::string::npos;
  }
  return false;
}

}  // namespace sh
