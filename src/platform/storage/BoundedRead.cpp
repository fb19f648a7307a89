#include "platform/storage/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/storage/AtomicFile.h"

namespace sh {

std::optional<std::string> ReadFileAtMost(const std::filesystem::path& path, size_t maxBytes,
                                          int& err) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return std::nullopt;
  }
  auto fail = [&](int why) -> std::optional<std::string> {
    ::close(fd);
    err = why;
    return std::nullopt;
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(errno);
  if (S_ISDIR(info.st_mode)) return fail(EISDIR);
  // A regular file says its size; a device or a pipe is read until the bound.
  if (S_ISREG(info.st_mode) && static_cast<uintmax_t>(info.st_size) > maxBytes) return fail(EFBIG);
  std::string text;
  char buffer[65536];
  for (;;) {
    const size_t room = maxBytes + 1 - text.size();
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > maxBytes) return fail(EFBIG);
  }
  ::close(fd);
  return text;
}

std::optional<std::string> ReadFileAtMost(const std::filesystem::path& path, size_t maxBytes,
                                          std::string& error) {
  int err = 0;
  std::optional<std::string> text = ReadFileAtMost(path, maxBytes, err);
  if (text) return text;
  if (err == EISDIR)
    error = path.string() + " is a folder";
  else if (err == EFBIG)
    error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
  else
    error = "cannot read " + path.string() + ": " + ErrnoText(err);
  return std::nullopt;
}

std::optional<std::string> ReadStreamAtMost(std::istream& in, size_t maxBytes, std::string& error) {
  std::string text;
  char buffer[65536];
  while (in) {
    const size_t room = maxBytes + 1 - text.size();
    in.read(buffer, static_cast<std::streamsize>(std::min(sizeof buffer, room)));
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > maxBytes) {
      error = "the input is larger than " + std::to_string(maxBytes) + " bytes";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    error = "the input could not be read";
    return std::nullopt;
  }
  return text;
}

LineRead ReadLineAtMost(std::istream& in, size_t maxBytes, std::string& line) {
  line.clear();
  bool tooLong = false;
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      if (tooLong) return LineRead::tooLong;
      return line.empty() ? LineRead::end : LineRead::line;
    }
    if (c == '\n') return tooLong ? LineRead::tooLong : LineRead::line;
    if (tooLong) continue;
    if (line.size() == maxBytes) {
      tooLong = true;
      line.clear();
      line.shrink_to_fit();
      continue;
    }
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace sh
