#pragma once
// A look-ahead restores boards the live game has already restored or played: what those restores
// warn about (a bomb whose thrower is gone) the live board has said once. Raises the log level to
// errors for the scope.

#include <algorithm>

#include "platform/engine/Log.h"

namespace sh {

class QuietLook {
 public:
  QuietLook() : level_(Log::Level()) { Log::SetLevel(std::max(level_, LogLevel::Error)); }
  ~QuietLook() { Log::SetLevel(level_); }
  QuietLook(const QuietLook&) = delete;
  QuietLook& operator=(const QuietLook&) = delete;

 private:
  LogLevel level_;
};

}  // namespace sh
