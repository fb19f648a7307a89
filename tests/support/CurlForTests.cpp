// The tests talk to stub servers on loopback, as the game does to the real one.
#include "platform/web/CurlTransport.h"

namespace {
[[maybe_unused]] const bool kCurl = (sh::UseCurlForWeb(), true);
}  // namespace
