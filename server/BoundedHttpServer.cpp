/*
 * Serves each connection on one pool thread, from admission to close. A connection counts as
 * waiting while queued and as active once process_and_close_socket runs; Crowded reads both counts
 * to decide when idle kept-alive clients are let go. Admit and Leave keep the count per address
 * under mutex_, and each successful Admit is paired with one Leave.
 */
#include "server/BoundedHttpServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/DeadlineStream.h"

namespace sh::server {

// The thread pool, counting the connections that wait for one of its threads.
class BoundedHttpServer::CountingQueue : public httplib::TaskQueue {
 public:
  CountingQueue(size_t threads, std::atomic<size_t>& waiting) : pool_(threads), waiting_(waiting) {}
  void enqueue(std::function<void()> fn) override {
    // Counted before the task is queued: a thread could otherwise start it first and take the
    // unsigned count below zero.
    ++waiting_;
    pool_.enqueue([this, fn = std::move(fn)] {
      --waiting_;
      fn();
    });
  }
  void shutdown() override { pool_.shutdown(); }

 private:
  httplib::ThreadPool pool_;
  std::atomic<size_t>& waiting_;
};

BoundedHttpServer::BoundedHttpServer(Limits limits) : limits_(std::move(limits)) {
  limits_.threads = std::max<size_t>(1, limits_.threads);
  // At 0 the serving loop would never run and every connection would close unanswered.
  limits_.keepAliveRequests = std::max<size_t>(1, limits_.keepAliveRequests);
  new_task_queue = [this] { return new CountingQueue(limits_.threads, waiting_); };
}

bool BoundedHttpServer::Admit(const std::string& address) {
  if (limits_.connectionsPerAddress == 0 || (limits_.uncapped && limits_.uncapped(address)))
    return true;
  std::lock_guard lock(mutex_);
  size_t& open = perAddress_[address];
  // With a cap of 16 the 17th connection is refused and the count stays at 16.
  if (open >= limits_.connectionsPerAddress) return false;
  ++open;
  return true;
}

void BoundedHttpServer::Leave(const std::string& address) {
  // The same test as in Admit: uncapped must answer alike for an address at both calls, or the
  // count drifts.
  if (limits_.connectionsPerAddress == 0 || (limits_.uncapped && limits_.uncapped(address))) return;
  std::lock_guard lock(mutex_);
  auto found = perAddress_.find(address);
  if (found != perAddress_.end() && --found->second == 0) perAddress_.erase(found);
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
  ++active_;
  const std::string address = SocketAddress(sock, true);
  bool ok = false;
  if (!Admit(address)) {
    ++refused_;
    static constexpr std::string_view kRefusal =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 21\r\n"
        "Connection: close\r\n\r\ntoo many connections\n";
    (void)send(sock, kRefusal.data(), kRefusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // Unread request bytes would turn the close into a reset that may lose the answer.
    shutdown(sock, SHUT_WR);
    char drain[4096];
    // Takes only what has already arrived; MSG_DONTWAIT keeps a refused client from holding the
    // thread.
    while (recv(sock, drain, sizeof drain, MSG_DONTWAIT) > 0) {
    }
  } else {
    // Without it a reply's header and body wait for the client's delayed ACK.
    int yes = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    DeadlineStream stream(sock, limits_.readTimeout, limits_.writeTimeout);
    const auto slice = std::chrono::milliseconds(50);
    for (size_t served = 0; served < limits_.keepAliveRequests && svr_sock_ != INVALID_SOCKET;
         ++served) {
      // Waiting for the next request, in slices: a crowded server lets an idle client go.
      bool readable = false;
      for (auto waited = std::chrono::milliseconds(0);
           waited < limits_.keepAlive && svr_sock_ != INVALID_SOCKET; waited += slice) {
        // The last slice is cut to the time left: a keepAlive of 120 ms waits 50, 50 and 20.
        if ((readable = stream.WaitReadable(std::min(slice, limits_.keepAlive - waited)))) break;
        // A client that has not sent its first request yet is not dropped for crowding.
        if (served > 0 && Crowded()) break;
      }
      if (!readable) break;
      // Set anew for each request once input is there, so idle time between requests does not use
      // it up.
      stream.SetDeadline(DeadlineStream::Clock::now() + limits_.requestDeadline);
      const bool last = served + 1 == limits_.keepAliveRequests || Crowded();
      bool closed = false;
      ok = process_request(stream, last, closed, nullptr);
      if (!ok || closed) break;
    }
    Leave(address);
  }
  shutdown(sock, SHUT_RDWR);
  close(sock);
  --active_;
  return ok;
}

}  // namespace sh::server
