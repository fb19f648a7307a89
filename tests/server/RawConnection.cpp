/*
 * Plays a client at the level of single bytes over a blocking IPv4 socket. The constructor binds
 * and connects, and fd_ then tells the other methods whether there is a connection: at -1 they do
 * no socket work. The two reading methods share one pattern, a fixed deadline with poll given the
 * time left, so a peer that trickles bytes cannot stretch the wait.
 */
#include "server/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sh::test {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as "wait forever"; 0 makes it look once
// and return.
int MillisLeft(Clock::time_point deadline) {
  return static_cast<int>(std::max<long>(
      0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
}

}  // namespace

RawConnection::RawConnection(const std::string& from, int port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
  if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) close(fd_);
}

// MSG_NOSIGNAL turns a write to a closed peer into a false result instead of a SIGPIPE that would
// end the test process. A partial send is false too.
bool RawConnection::Send(const std::string& bytes) {
  return fd_ >= 0 &&
         send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::string RawConnection::ReadAnswer(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  std::string got;
  while (fd_ >= 0) {
    const size_t headersEnd = got.find("\r\n\r\n");
    if (headersEnd != std::string::npos) {
      // A length counts only when found before the blank line; otherwise the body is taken as 0
      // bytes. The name with its colon and space is 16 characters. With headersEnd 60 and
      // "Content-Length: 3", the answer is whole at 60 + 4 + 3 = 67 bytes.
      const size_t length = got.find("Content-Length: ");
      const size_t body = length == std::string::npos || length > headersEnd
                              ? 0
                              : std::stoul(got.substr(length + 16));
      if (got.size() >= headersEnd + 4 + body) break;
    }
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, MillisLeft(deadline)) <= 0) break;
    char buffer[4096];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  while (fd_ >= 0) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, MillisLeft(deadline)) <= 0) return false;
    char buffer[4096];
    // 0 is an orderly close and a negative result an error such as a reset; both count as closed.
    if (recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
  }
  return true;
}

}  // namespace sh::test
