#pragma once
// A small HTTP server on 127.0.0.1 for tests that need a server to answer exactly what the case
// needs (wrong bodies, errors, slowness). Handlers are cpp-httplib's.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace sh::test {

class StubHttpServer {
 public:
  httplib::Server server;

  // Binds a free port; call after adding the handlers.
  void Start() {
    // One request per connection: a kept-alive connection would hold Stop() for seconds.
    server.set_keep_alive_max_count(1);
    port_ = server.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~StubHttpServer() { Stop(); }
  void Stop() {
    if (thread_.joinable()) {
      server.stop();
      thread_.join();
    }
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int port_ = 0;
  std::thread thread_;
};

// A loopback port with nothing listening: bound (not listening) once and released.
inline int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

}  // namespace sh::test
