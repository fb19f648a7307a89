/*
 * Writes one line per request to a log file or to standard output. Open picks the target and must
 * finish before threads share the log, since Write tests file_ before it takes the lock; while no
 * file is open, Write does nothing.
 */
#include "server/AccessLog.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace sh::server {
namespace {

// Only printable ASCII reaches the log: a path cannot forge a line of its own.
std::string Printable(const std::string& text, size_t limit) {
  std::string out;
  // A space becomes '?' too, so spaces stay separators between the fields: "/a b" is logged as
  // "/a?b".
  for (char c : text.substr(0, limit)) out.push_back(c > 0x20 && c < 0x7f ? c : '?');
  return out;
}

}  // namespace

bool AccessLog::Open(const std::string& path, std::string& error) {
  if (path == "-") {
    file_ = stdout;
    return true;
  }
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) {
    error = "cannot open the access log " + path + ": " + std::strerror(errno);
    return false;
  }
  owned_ = true;
  std::setvbuf(file_, nullptr, _IOLBF, 1 << 16);
  return true;
}

AccessLog::~AccessLog() {
  if (owned_ && file_) std::fclose(file_);
}

void AccessLog::Write(const std::string& client, const std::string& method, const std::string& path,
                      int status, size_t bytes) {
  if (!file_) return;
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  const std::string line = std::string(stamp) + " " + Printable(client, 64) + " " +
                           Printable(method, 16) + " " + Printable(path, 512) + " " +
                           std::to_string(status) + " " + std::to_string(bytes) + "\n";
  std::lock_guard lock(mutex_);
  std::fputs(line.c_str(), file_);
  // Standard output may be fully buffered when it is not a terminal; a file from Open is
  // line-buffered and needs no flush.
  if (!owned_) std::fflush(file_);
}

}  // namespace sh::server
