#pragma once
// A real shieldhook-server process on 127.0.0.1 port 0, for the tests.

#include <sys/types.h>

#include <string>
#include <vector>

namespace sh::test {

class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess();  // kills the process if it still runs
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Runs the server with `args` ("--listen 127.0.0.1:0" unless they or `environment`, extra
  // NAME=VALUE entries, say where) and reads the address from its first line. False with
  // `error` (including what it printed) when it did not come up.
  bool Start(const std::vector<std::string>& args, std::string& error,
             const std::vector<std::string>& environment = {});
  int port() const { return port_; }
  // "http://HOST:PORT", an IPv6 host in brackets as the first line gives it.
  std::string base() const { return "http://" + host_ + ":" + std::to_string(port_); }
  const std::string& firstLine() const { return firstLine_; }
  // Sends SIGTERM and waits; returns the exit status (-1 when it did not exit normally).
  int Terminate();
  // What the server wrote to its standard error so far.
  std::string Errors() const;

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  std::string host_;
  std::string firstLine_;
  std::string errPath_;
};

}  // namespace sh::test
