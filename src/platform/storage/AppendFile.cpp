#include "platform/storage/AppendFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/storage/AtomicFile.h"

namespace sh {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool AppendFileLine(const std::filesystem::path& path, std::string_view line, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = path.string() + ": " + ErrnoText(errno);
    return false;
  }
  std::string bytes;
  bytes.reserve(line.size() + 2);
  char last = '\n';
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size > 0 && ::pread(fd, &last, 1, size - 1) != 1) last = '\n';
  if (last != '\n') bytes += '\n';
  bytes += line;
  bytes += '\n';
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int err = errno;
  if (::close(fd) != 0 && ok) ok = false;
  if (!ok && error) *error = path.string() + ": " + ErrnoText(err);
  return ok;
}

}  // namespace sh
