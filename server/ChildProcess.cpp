#include "server/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

extern char** environ;

namespace sh::server {
namespace {

using Clock = std::chrono::steady_clock;

struct Fd {
  int fd = -1;
  Fd() = default;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  void Close() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

bool OpenPipe(Fd& read, Fd& write) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  read.fd = fds[0];
  write.fd = fds[1];
  return true;
}

int MillisLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long>(left, 0, 60'000));
}

// The server blocks SIGINT/SIGTERM for its sigwait and ignores SIGPIPE; a spawned child
// inherits both unless told otherwise, and then could neither be stopped nor notice a
// closed pipe.
struct SpawnAttributes {
  posix_spawnattr_t attr;
  SpawnAttributes() {
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr); }
};

// Waits for the child to end until `deadline`, then kills it; the child is reaped either way.
// True when it ended by itself, with its wait status in `status`.
bool Reap(pid_t child, Clock::time_point deadline, int& status) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) break;
    if (Clock::now() >= deadline) {
      kill(child, SIGKILL);
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      if (pidfd >= 0) close(pidfd);
      return false;
    }
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      poll(&p, 1, MillisLeft(deadline));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  if (pidfd >= 0) close(pidfd);
  return true;
}

}  // namespace

ChildEnded RunChild(const std::string& program, std::vector<std::string> args,
                    std::chrono::milliseconds limit, const std::string& input, size_t outputLimit,
                    std::string& output) {
  Fd inRead, inWrite, outRead, outWrite;
  if (!OpenPipe(inRead, inWrite) || !OpenPipe(outRead, outWrite)) return ChildEnded::failed;
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inRead.fd, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outWrite.fd, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const SpawnAttributes attributes;
  pid_t child = -1;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, &attributes.attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  inRead.Close();
  outWrite.Close();
  if (spawned != 0) return ChildEnded::failed;

  // The child reads all of its input before it answers, so writing first cannot deadlock.
  const auto deadline = Clock::now() + limit;
  bool timedOut = false;
  size_t written = 0;
  while (written < input.size()) {
    pollfd p{inWrite.fd, POLLOUT, 0};
    if (poll(&p, 1, MillisLeft(deadline)) <= 0) {
      timedOut = true;
      break;
    }
    const ssize_t n = write(inWrite.fd, input.data() + written, input.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  inWrite.Close();
  while (!timedOut && output.size() < outputLimit) {
    pollfd p{outRead.fd, POLLIN, 0};
    const int ready = poll(&p, 1, MillisLeft(deadline));
    if (ready <= 0) {
      timedOut = ready == 0;
      break;
    }
    char buffer[65536];
    const ssize_t n = read(outRead.fd, buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<size_t>(n));
  }
  const bool overLimit = output.size() >= outputLimit;
  if (timedOut || overLimit) kill(child, SIGKILL);
  // A child may close its output and go on running: the wait has the same deadline.
  int status = 0;
  if (!Reap(child, deadline, status)) timedOut = true;
  if (timedOut) {
    output.clear();
    return ChildEnded::timedOut;
  }
  if (overLimit || !WIFEXITED(status) || WEXITSTATUS(status) != 0) output.clear();
  return ChildEnded::answered;
}

}  // namespace sh::server
