#pragma once
// The HTTP server with the bounds one thread per connection needs to survive slow clients: a
// deadline for each whole request, a cap on the connections one address holds open, and
// kept-alive connections let go when every thread is taken and others wait.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace sh::server {

class BoundedHttpServer : public httplib::Server {
 public:
  struct Limits {
    size_t threads = 32;
    std::chrono::milliseconds requestDeadline{10'000};  // headers and body
    std::chrono::milliseconds readTimeout{5'000};
    std::chrono::milliseconds writeTimeout{5'000};
    std::chrono::milliseconds keepAlive{2'000};
    size_t keepAliveRequests = 1000;
    size_t connectionsPerAddress = 16;  // 0: no cap
    // Addresses not capped (the trusted proxies every client comes through).
    std::function<bool(const std::string&)> uncapped;
  };

  explicit BoundedHttpServer(Limits limits);

  // Connections being served now, and accepted ones waiting for a thread.
  size_t active() const { return active_; }
  size_t waiting() const { return waiting_; }
  // Connections refused because their address already held its share.
  int64_t refused() const { return refused_; }

 private:
  class CountingQueue;

  bool process_and_close_socket(socket_t sock) override;
  // Every thread is serving a connection and more are queued for one.
  bool Crowded() const { return active_ >= limits_.threads && waiting_ > 0; }
  bool Admit(const std::string& address);
  void Leave(const std::string& address);

  Limits limits_;
  std::atomic<size_t> active_ = 0;
  std::atomic<size_t> waiting_ = 0;
  std::atomic<int64_t> refused_ = 0;
  std::mutex mutex_;
  std::unordered_map<std::string, size_t> perAddress_;
};

}  // namespace sh::server
