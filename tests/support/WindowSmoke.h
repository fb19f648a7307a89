#pragma once
// What the real-window smoke tests share: the tools they need and the game beside them.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sh::test {

inline bool OnPath(const char* tool) {
  std::string probe = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}

// The game built beside the test binary; empty when the binary cannot be found.
inline std::filesystem::path GameBinary() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path() / "shieldhook";
}

}  // namespace sh::test
