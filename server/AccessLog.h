#pragma once
// One line per answered request: UTC time, client address, method, path, status and body bytes.
// Paths are written without their query strings, which carry the players' ids.

#include <cstdio>
#include <mutex>
#include <string>

namespace sh::server {

class AccessLog {
 public:
  // "-" writes to standard output. False with `error` set when the file cannot be opened.
  bool Open(const std::string& path, std::string& error);
  ~AccessLog();
  bool open() const { return file_ != nullptr; }
  void Write(const std::string& client, const std::string& method, const std::string& path,
             int status, size_t bytes);

 private:
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
};

}  // namespace sh::server
