#pragma once

#include <string>

namespace sh::server {

// 128 bits from the operating system's random source as 32 lower-case hex digits. Throws
// std::runtime_error when the source fails.
std::string NewUserId();

}  // namespace sh::server
