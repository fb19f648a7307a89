// libFuzzer target for the preferences file: any bytes as the file. Whatever loads must save
// to a file that loads and saves to the same bytes again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/Log.h"
#include "platform/storage/Preferences.h"

namespace {

// Made once and never destroyed, so the exit handler that removes it can still name it.
const std::filesystem::path& Folder() {
  static const std::filesystem::path* dir = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sh-fuzz-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    return new std::filesystem::path(pattern);
  }();
  return *dir;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sh::Log::SetLevel(sh::LogLevel::Off);
  const std::filesystem::path file = Folder() / "preferences.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  sh::Preferences prefs(file);
  if (!prefs.Save()) return 0;
  const std::string first = Read(file);
  sh::Preferences again(file);
  if (!again.Save() || Read(file) != first) __builtin_trap();
  return 0;
}
