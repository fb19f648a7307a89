#pragma once
// Where the screenshot tests write their pictures: build/screenshots/ beside the test binary.

#include <filesystem>
#include <string>
#include <system_error>

namespace sh {

inline std::filesystem::path ShotPath(const std::string& name) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path dir =
      ec ? std::filesystem::temp_directory_path() : exe.parent_path().parent_path();
  return dir / "screenshots" / (name + ".png");
}

}  // namespace sh
