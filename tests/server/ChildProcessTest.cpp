// The checker's child: what it inherits from the server, and that every wait ends with the child
// gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "server/ChildProcess.h"
#include "server/RunPlayback.h"
#include "server/ServerFixture.h"

namespace sh::test {
namespace {

using sh::server::ChildEnded;
using sh::server::RunChild;
using namespace std::chrono_literals;

// No child of this test process is left, running or unreaped.
bool NoChildLeft() {
  int status = 0;
  return waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

// Blocks and ignores what shieldhook-server blocks and ignores, on this thread, for the scope.
class ServerSignals {
 public:
  ServerSignals() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, &mask_);
    pipe_ = std::signal(SIGPIPE, SIG_IGN);
  }
  ~ServerSignals() {
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    std::signal(SIGPIPE, pipe_);
  }

 private:
  sigset_t mask_;
  void (*pipe_)(int);
};

std::string StatusLine(const std::string& status, const std::string& name) {
  const size_t at = status.find("\n" + name + ":");
  if (at == std::string::npos) return "missing";
  const size_t start = status.find_first_not_of(" \t", at + name.size() + 2);
  return status.substr(start, status.find('\n', start) - start);
}

TEST(ChildProcessTest, ChildStartsWithNoSignalBlockedOrIgnored) {
  ServerSignals server;
  std::string status;
  ASSERT_EQ(RunChild("/bin/cat", {"/proc/self/status"}, 5s, "", 1 << 16, status),
            ChildEnded::answered);
  // The C library's own real-time signals (32 and up) are its business; the standard ones
  // must all be back at their defaults.
  const uint64_t standard = (uint64_t{1} << 31) - 1;
  EXPECT_EQ(std::stoull(StatusLine(status, "SigBlk"), nullptr, 16) & standard, 0u);
  EXPECT_EQ(std::stoull(StatusLine(status, "SigIgn"), nullptr, 16) & standard, 0u);
  EXPECT_TRUE(NoChildLeft());
}

TEST(ChildProcessTest, EveryEndingIsReapedWithinTheLimit) {
  ServerSignals server;
  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    ChildEnded ended;
    std::string output;
  };
  const std::vector<Case> cases{
      {"answers", "/bin/cat", {}, ChildEnded::answered, "input"},
      {"fails", "/bin/sh", {"-c", "echo partial; exit 3"}, ChildEnded::answered, ""},
      {"never answers", "/bin/sh", {"-c", "exec sleep 30"}, ChildEnded::timedOut, ""},
      // Closes its output but goes on: the wait for its exit has the same deadline.
      {"closes and lingers",
       "/bin/sh",
       {"-c", "echo early; exec >&-; exec sleep 30"},
       ChildEnded::timedOut,
       ""},
      {"ignores the input", "/bin/sh", {"-c", "exec sleep 30 <&-"}, ChildEnded::timedOut, ""},
      {"missing program", "/nonexistent/checker", {}, ChildEnded::failed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output;
    const auto start = std::chrono::steady_clock::now();
    const ChildEnded ended = RunChild(c.program, c.args, 300ms, "input", 4096, output);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(output, c.output);
    EXPECT_LT(took, 5s);
    EXPECT_TRUE(NoChildLeft());
  }
}

TEST(ChildProcessTest, ConcurrentFirstRequestsForARunPlayItOnce) {
  TempDir dir;
  const auto counter = dir.path() / "plays";
  const auto script = dir.path() / "player";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\ncat >/dev/null\necho x >> '" << counter.string()
        << "'\nsleep 1\necho '[{\"phase\":\"start\"}]'\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  sh::server::RunPlayback playback(script.string(), 5s);
  std::atomic<int> stored = 0;
  auto store = [&stored](int64_t run, const std::string&) {
    EXPECT_EQ(run, 7);
    ++stored;
  };
  std::vector<std::string> answers(4);
  std::vector<std::thread> requests;
  for (std::string& answer : answers)
    requests.emplace_back([&] {
      std::string reason;
      answer = playback.Steps(7, "{}", store, reason);
    });
  for (std::thread& t : requests) t.join();
  for (const std::string& answer : answers) EXPECT_EQ(answer, "[{\"phase\":\"start\"}]\n");
  EXPECT_EQ(playback.started(), 1);
  EXPECT_EQ(stored, 1);
  std::ifstream plays(counter);
  std::string all((std::istreambuf_iterator<char>(plays)), {});
  EXPECT_EQ(all, "x\n");
}

}  // namespace
}  // namespace sh::test
