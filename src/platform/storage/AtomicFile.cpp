#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/storage/BoundedRead.h"

namespace sh {

namespace {
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself survive a power cut; a failure here only costs durability.
void SyncDirectory(const std::filesystem::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool Fail(std::string* error, int err) {
  if (error) *error = ErrnoText(err);
  return false;
}

std::filesystem::path TempPath(const std::filesystem::path& path) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  return tmp;
}

}  // namespace

bool WriteTempFile(const std::filesystem::path& path, std::string_view bytes, std::string* error,
                   unsigned mode) {
  const std::filesystem::path tmp = TempPath(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return Fail(error, errno);
  // A temporary file left over from a crash keeps its old bits unless they are set again.
  bool written =
      ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    err = errno;
  }
  if (!written) {
    ::unlink(tmp.c_str());
    return Fail(error, err);
  }
  return true;
}

bool CommitTempFile(const std::filesystem::path& path, std::string* error) {
  const std::filesystem::path tmp = TempPath(path);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Fail(error, err);
  }
  SyncDirectory(path.parent_path());
  return true;
}

void DiscardTempFile(const std::filesystem::path& path) { ::unlink(TempPath(path).c_str()); }

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

bool AtomicWriteFile(const std::filesystem::path& path, std::string_view bytes, std::string* error,
                     unsigned mode) {
  // A device or a pipe (/dev/stdout) cannot be replaced by a rename, and must not be.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Fail(error, errno);
    bool written = WriteAll(fd, bytes);
    int err = errno;
    if (::close(fd) != 0 && written) {
      written = false;
      err = errno;
    }
    return written || Fail(error, err);
  }
  return WriteTempFile(path, bytes, error, mode) && CommitTempFile(path, error);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, int& err,
                                         size_t maxBytes) {
  return ReadFileAtMost(path, maxBytes, err);
}

}  // namespace sh
