/*
 * Hands a replay to a child process over a pipe and turns what the child prints into a verdict or
 * a list of board states. Check and Steps both take one of the shared slots, call RunChild and
 * give the slot back. RunChild spawns the program, writes the replay, reads the answer until end
 * of file, the size limit or the deadline, then reaps the child.
 */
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

// Owns both ends of a pipe. An end closed by hand must be set to -1, or the destructor would close
// that number again, perhaps after another thread has reused it.
struct Pipe {
  int read = -1;
  int write = -1;
  ~Pipe() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
  bool Open() {
    int fds[2];
    // Close-on-exec keeps these descriptors out of children that other threads spawn at the same
    // time; an inherited write end would hold back end of file.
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
  // Waiting for a slot has its own time limit, so a call can take about twice timeLimit_ in all.
  if (!slots_.try_acquire_for(timeLimit_)) {
    reason = "no replay checker free";
    return Verification::none;
  }
  std::string answer;
  const Ended ended = RunChild(
      {"check-replay", claim.date, std::to_string(claim.result), std::to_string(claim.depth),
       std::to_string(claim.score), std::to_string(timeLimit_.count())},
      timeLimit_, replay, 4096, answer);
  slots_.release();
  if (ended == Ended::timedOut) {
    reason = "replay took longer than the time limit";
    return Verification::suspect;
  }
  if (answer.rfind("verified", 0) == 0) return Verification::verified;
  if (answer.rfind("suspect ", 0) == 0) {
    // For "suspect wrong depth\n" the line break is at 19, so 11 characters are taken after the
    // prefix. Without a line break the count is huge and substr takes the rest.
    reason = answer.substr(8, answer.find('\n') - 8);
    return Verification::suspect;
  }
  // A checker that crashed or printed nothing has not vouched for the replay.
  reason = ended == Ended::failed ? "cannot run the replay checker" : "replay checker failed";
  // Failing to start says nothing about the replay, so it gives none; a child that ran without a
  // usable answer makes the replay suspect.
  return ended == Ended::failed ? Verification::none : Verification::suspect;
}

std::string ReplayChecker::Steps(const std::string& replay, std::string& reason) {
  // Making the states plays every turn twice over; it gets a longer limit than checking.
  const auto limit = timeLimit_ * 4;
  if (!slots_.try_acquire_for(limit)) {
    reason = "no replay player free";
    return "";
  }
  std::string steps;
  const Ended ended = RunChild({"run-steps", std::to_string(limit.count())}, limit, replay,
                               64 * 1024 * 1024, steps);
  slots_.release();
  // Only the first character is checked; the rest of the JSON goes to the caller unparsed.
  if (ended != Ended::answered || steps.empty() || steps.front() != '[') {
    reason =
        ended == Ended::timedOut ? "the replay took too long" : "the replay could not be played";
    return "";
  }
  return steps;
}

ReplayChecker::Ended ReplayChecker::RunChild(std::vector<std::string> args,
                                             std::chrono::milliseconds limit,
                                             const std::string& input, size_t outputLimit,
                                             std::string& output) {
  Pipe in;
  Pipe out;
  if (!in.Open() || !out.Open()) return Ended::failed;
  args.insert(args.begin(), program_);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change from here until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 do not inherit close-on-exec, so the child keeps them as its standard
  // input and output.
  posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned =
      posix_spawn(&child, program_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends. While it held out.write itself, reading would never reach
  // end of file.
  close(in.read);
  in.read = -1;
  close(out.write);
  out.write = -1;
  if (spawned != 0) return Ended::failed;

  // The child reads all of its input before it answers, so writing first cannot deadlock.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Milliseconds left of the one deadline shared by writing and reading. It stops at 0 because
  // poll takes a negative timeout as waiting forever.
  auto left = [&] {
    return static_cast<int>(std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  deadline - std::chrono::steady_clock::now())
                                                  .count()));
  };
  bool timedOut = false;
  size_t written = 0;
  while (written < input.size()) {
    pollfd p{in.write, POLLOUT, 0};
    if (poll(&p, 1, left()) <= 0) {
      timedOut = true;
      break;
    }
    const ssize_t n = write(in.write, input.data() + written, input.size() - written);
    // A child that has already exited makes the write fail; its output and exit status are still
    // collected below.
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // Tells the child that its input is complete.
  close(in.write);
  in.write = -1;
  while (!timedOut && output.size() < outputLimit) {
    pollfd p{out.read, POLLIN, 0};
    const int ready = poll(&p, 1, left());
    if (ready <= 0) {
      timedOut = ready == 0;
      break;
    }
    char buffer[65536];
    const ssize_t n = read(out.read, buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<size_t>(n));
  }
  // The size is tested between reads, so output can pass the limit by part of a buffer. Reaching
  // the limit exactly counts as too much.
  const bool overLimit = output.size() >= outputLimit;
  if (timedOut || overLimit) kill(child, SIGKILL);
  int status = 0;
  // Reaps the child so that it does not stay behind as a zombie.
  waitpid(child, &status, 0);
  if (timedOut) return Ended::timedOut;
  // A child that crashed or said too much has answered nothing.
  if (overLimit || !WIFEXITED(status) || WEXITSTATUS(status) != 0) output.clear();
  return Ended::answered;
}

}  // namespace sh::server
