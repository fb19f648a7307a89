#pragma once
// A plain TCP connection to a server on loopback, from a chosen loopback address, for the tests
// that play slow or kept-alive clients byte by byte.

#include <chrono>
#include <string>

namespace sh::test {

class RawConnection {
 public:
  // Connects from `from` (any 127.x.y.z address works on Linux loopback) to 127.0.0.1:port.
  RawConnection(const std::string& from, int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool Send(const std::string& bytes);
  // Reads until one whole answer (headers and Content-Length body) is in, the peer closes, or
  // `wait` passes; returns what came.
  std::string ReadAnswer(std::chrono::milliseconds wait);
  // Whether the server closed this connection within `wait` (reads and drops what it sends).
  bool ClosedWithin(std::chrono::milliseconds wait);

 private:
  int fd_ = -1;
};

}  // namespace sh::test
