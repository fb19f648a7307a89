#pragma once
// A connection's socket as the HTTP parser reads it, with a deadline for the whole request on
// top of the timeout per read: a client that sends its request a byte at a time is cut off when
// the deadline passes, however often each byte renews the read timeout.

#include <httplib.h>

#include <chrono>

namespace sh::server {

class DeadlineStream : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;
  DeadlineStream(int sock, std::chrono::milliseconds readTimeout,
                 std::chrono::milliseconds writeTimeout);

  // Reads from now on must be done by `deadline` (a new request starts).
  void SetDeadline(Clock::time_point deadline) { deadline_ = deadline; }
  // Whether a byte is there or arrives within `wait`.
  bool WaitReadable(std::chrono::milliseconds wait) const;

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return sock_; }

 private:
  int ReadWaitMillis() const;

  int sock_;
  std::chrono::milliseconds readTimeout_;
  std::chrono::milliseconds writeTimeout_;
  Clock::time_point deadline_ = Clock::time_point::max();
  // The parser reads a header line a byte at a time: one receive serves many.
  char buffer_[4096];
  size_t begin_ = 0;
  size_t end_ = 0;
};

// The numeric address of a socket's peer (or its own end), IPv4-mapped addresses as plain IPv4.
std::string SocketAddress(int sock, bool peer, int* port = nullptr);

}  // namespace sh::server
