/*
 * Feeds an HTTP parser from a small buffer that one receive fills and later reads drain. Receives
 * and sends are tried without blocking first, and poll is entered when the socket has nothing to
 * give or no room. A read's wait is cut to whatever is left before the deadline, while a write's
 * wait knows the write timeout alone. SetDeadline has to be called again for each new request,
 * since the deadline stays in force until it is replaced.
 */
#include "server/DeadlineStream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sh::server {
namespace {

// True also when poll reports an error or a hangup: the receive or send that follows then finds
// out which.
bool Poll(int sock, short events, int millis) {
  pollfd p{sock, events, 0};
  int ready;
  do {
    ready = poll(&p, 1, millis);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace

std::string SocketAddress(int sock, bool peer, int* port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int got = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                       : getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  if (got != 0) return "";
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return "";
  // Set on success alone: after a failure the caller's port keeps its old value and the address is
  // empty.
  if (port) *port = std::atoi(service);
  std::string text = host;
  // A dual-stack socket reports IPv4 clients as ::ffff:a.b.c.d; limits and logs want a.b.c.d.
  if (text.rfind("::ffff:", 0) == 0 && text.find('.') != std::string::npos) text.erase(0, 7);
  return text;
}

DeadlineStream::DeadlineStream(int sock, std::chrono::milliseconds readTimeout,
                               std::chrono::milliseconds writeTimeout)
    : sock_(sock), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

// The cast drops fractions of a millisecond, so one is added: with 0.4 ms left the wait is 1, not
// a 0 that would give up before the deadline. The smaller of this and the read timeout wins.
int DeadlineStream::ReadWaitMillis() const {
  const auto now = Clock::now();
  if (now >= deadline_) return 0;
  const auto untilDeadline =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - now).count() + 1;
  return static_cast<int>(std::min<long>(readTimeout_.count(), untilDeadline));
}

// Buffered bytes count as readable, since poll knows nothing of them. The request's deadline plays
// no part here.
bool DeadlineStream::WaitReadable(std::chrono::milliseconds wait) const {
  return begin_ < end_ || Poll(sock_, POLLIN, static_cast<int>(wait.count()));
}

bool DeadlineStream::is_readable() const {
  return begin_ < end_ || Poll(sock_, POLLIN, ReadWaitMillis());
}

bool DeadlineStream::is_writable() const {
  return Poll(sock_, POLLOUT, static_cast<int>(writeTimeout_.count()));
}

ssize_t DeadlineStream::read(char* ptr, size_t size) {
  if (begin_ == end_) {
    // Checked when the buffer is empty: bytes already received are handed out even after the
    // deadline.
    if (Clock::now() >= deadline_) return -1;
    // Bytes already there are taken at once; only an empty socket is waited on.
    ssize_t n;
    do {
      n = recv(sock_, buffer_, sizeof buffer_, MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!Poll(sock_, POLLIN, ReadWaitMillis())) return -1;
        // Data has arrived: this makes the loop's condition true, so the receive is tried again.
        errno = EINTR;
      }
    } while (n < 0 && errno == EINTR);
    // Zero means the peer closed its end. The buffer stays empty either way.
    if (n <= 0) return n;
    begin_ = 0;
    end_ = static_cast<size_t>(n);
  }
  const size_t n = std::min(size, end_ - begin_);
  std::memcpy(ptr, buffer_ + begin_, n);
  begin_ += n;
  return static_cast<ssize_t>(n);
}

ssize_t DeadlineStream::write(const char* ptr, size_t size) {
  // Room in the send buffer is used at once; only a full one is waited on.
  ssize_t n;
  do {
    // MSG_NOSIGNAL turns a send to a closed connection into an error instead of a SIGPIPE, which
    // would end the process by default. Fewer bytes than asked may be taken, and the count
    // returned says how many.
    n = send(sock_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!is_writable()) return -1;
      errno = EINTR;
    }
  } while (n < 0 && errno == EINTR);
  return n;
}

void DeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  ip = SocketAddress(sock_, true, &port);
}

void DeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const {
  ip = SocketAddress(sock_, false, &port);
}

}  // namespace sh::server
