/*
 * Keeps one process-wide failure record behind a mutex: the first report is stored and handed out
 * once, and later reports are dropped until a reset. The folder probe feeds the same record by
 * trying a real write.
 */
#include "platform/storage/WriteFailures.h"

#include <fstream>
#include <mutex>
#include <system_error>

namespace sh {

namespace {
struct State {
  std::mutex mutex;
  std::optional<WriteFailure> first;
  bool told = false;
};

State& Shared() {
  static State state;
  return state;
}
}  // namespace

void ReportWriteFailure(const std::filesystem::path& file, const std::string& reason) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  if (s.first || s.told) return;
  // A failure of "/data/prefs.json" is kept as "/data"; a bare file name has no parent, so it is
  // kept itself.
  s.first = WriteFailure{file.has_parent_path() ? file.parent_path() : file, reason};
}

std::optional<WriteFailure> TakeWriteFailureNotice() {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  if (!s.first || s.told) return std::nullopt;
  s.told = true;
  return s.first;
}

bool ProbeWritableFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path probe = folder / ".write-probe";
  if (!ec) {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    out << "ok";
    out.flush();
    // Flushing first brings a failed write to light here rather than in the stream's destructor,
    // which reports nothing.
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  if (ec || !std::filesystem::exists(probe)) {
    ReportWriteFailure(probe, ec ? ec.message() : "the folder takes no files");
    return false;
  }
  std::filesystem::remove(probe, ec);
  return true;
}

void ResetWriteFailures() {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  s.first.reset();
  s.told = false;
}

}  // namespace sh
