/*
 * Launches the server as a child process, learns from its output where it listens, and ends it.
 * Start connects the child's standard output to a pipe and its standard error to a temporary file,
 * then parses the first line into host and port. The process id is the shared state: while it is
 * positive, Terminate or the destructor still has a child to signal and reap. Errors reads the
 * file back, also for Start's own failure message.
 */
#include "support/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

extern char** environ;

namespace sh::test {

ServerProcess::~ServerProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
  if (!errPath_.empty()) unlink(errPath_.c_str());
}

bool ServerProcess::Start(const std::vector<std::string>& args, std::string& error,
                          const std::vector<std::string>& environment) {
  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of the server; the copy that dup2 makes on its standard
  // output lacks the flag and stays open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = "pipe failed";
    return false;
  }
  std::vector<std::string> all{SH_SERVER_EXE};
  const bool placed = std::find(args.begin(), args.end(), "--listen") != args.end() ||
                      std::any_of(environment.begin(), environment.end(), [](const std::string& e) {
                        return e.rfind("SHIELDHOOK_SERVER_LISTEN=", 0) == 0;
                      });
  if (!placed) all.insert(all.end(), {"--listen", "127.0.0.1:0"});
  all.insert(all.end(), args.begin(), args.end());
  // The caller's entries precede the inherited ones, so a lookup that takes the first match finds
  // the test's value.
  std::vector<std::string> variables = environment;
  for (char** e = environ; *e; ++e) variables.push_back(*e);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  // Warnings go to a file: a pipe nobody reads would stall a server that logs a lot.
  char errPath[] = "/tmp/shieldhook-server-err.XXXXXX";
  const int errFd = mkstemp(errPath);
  if (errFd >= 0) {
    errPath_ = errPath;
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  }
  const int rc = posix_spawn(&pid_, all[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, read returns 0 once the server exits, which ends the loop
  // below before the deadline.
  close(pipeFds[1]);
  if (errFd >= 0) close(errFd);
  out_ = pipeFds[0];
  if (rc != 0) {
    // A failed spawn leaves the id unspecified, and the destructor must not signal it.
    pid_ = -1;
    error = "cannot run " + all[0];
    return false;
  }
  // The first line names the port; allow a slow sanitizer build a while to get there.
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t got = read(out_, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  firstLine_ = text.substr(0, text.find('\n'));
  const std::string prefix = "listening on ";
  // The last colon splits off the port: "listening on [::1]:8080" gives host "[::1]" and port
  // 8080.
  const size_t colon = firstLine_.rfind(':');
  if (firstLine_.rfind(prefix, 0) != 0 || colon == std::string::npos ||
      colon + 1 == firstLine_.size()) {
    error = "server did not start: " + text + Errors();
    return false;
  }
  host_ = firstLine_.substr(prefix.size(), colon - prefix.size());
  port_ = std::stoi(firstLine_.substr(colon + 1));
  return true;
}

std::string ServerProcess::Errors() const {
  std::ifstream file(errPath_);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

int ServerProcess::Terminate() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  // Once reaped, the id may be reused, so the destructor must not see it.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace sh::test
