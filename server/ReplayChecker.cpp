#include "server/ReplayChecker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace sh::server {
namespace {

struct Pipe {
  int read = -1;
  int write = -1;
  ~Pipe() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
  bool Open() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
};

}  // namespace

ReplayChecker::ReplayChecker(std::string program, std::chrono::milliseconds timeLimit)
    : program_(std::move(program)), timeLimit_(timeLimit) {}

Verification ReplayChecker::Check(const std::string& replay, const DailyEntry& claim,
                                  std::string& reason) {
  if (!slots_.try_acquire_for(timeLimit_)) {
    reason = "no replay checker free";
    return Verification::none;
  }
  const Verification verdict = RunChild(replay, claim, reason);
  slots_.release();
  return verdict;
}

Verification ReplayChecker::RunChild(const std::string& replay, const DailyEntry& claim,
                                     std::string& reason) {
  Pipe input;
  Pipe output;
  if (!input.Open() || !output.Open()) {
    reason = "no pipe for the replay checker";
    return Verification::none;
  }
  std::vector<std::string> args{program_,
                                "check-replay",
                                claim.date,
                                std::to_string(claim.result),
                                std::to_string(claim.depth),
                                std::to_string(claim.score),
                                std::to_string(timeLimit_.count())};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned =
      posix_spawn(&child, program_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(input.read);
  input.read = -1;
  close(output.write);
  output.write = -1;
  if (spawned != 0) {
    reason = "cannot run the replay checker";
    return Verification::none;
  }

  // The child reads all of its input before it answers, so writing first cannot deadlock.
  const auto deadline = std::chrono::steady_clock::now() + timeLimit_;
  auto left = [&] {
    return std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                 deadline - std::chrono::steady_clock::now())
                                 .count());
  };
  bool timedOut = false;
  size_t written = 0;
  while (written < replay.size()) {
    pollfd p{input.write, POLLOUT, 0};
    if (poll(&p, 1, static_cast<int>(left())) <= 0) {
      timedOut = true;
      break;
    }
    const ssize_t n = write(input.write, replay.data() + written, replay.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(input.write);
  input.write = -1;
  std::string answer;
  while (!timedOut && answer.size() < 4096) {
    pollfd p{output.read, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left()));
    if (ready <= 0) {
      timedOut = ready == 0;
      break;
    }
    char buffer[512];
    const ssize_t n = read(output.read, buffer, sizeof buffer);
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  if (timedOut) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);

  if (timedOut) {
    reason = "replay took longer than the time limit";
    return Verification::suspect;
  }
  if (answer.rfind("verified", 0) == 0) return Verification::verified;
  if (answer.rfind("suspect ", 0) == 0) {
    reason = answer.substr(8, answer.find('\n') - 8);
    return Verification::suspect;
  }
  // A checker that crashed or printed nothing has not vouched for the replay.
  reason = "replay checker failed";
  return Verification::suspect;
}

}  // namespace sh::server
