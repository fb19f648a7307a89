// The production set-up on loopback: real nginx with server/deploy/nginx.conf in front of a real
// server. nginx holds the slow clients; the server sees whole requests and the player's address.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/RawConnection.h"
#include "server/ServerFixture.h"

// posix_spawn takes the child's environment as an argument, so the tools and nginx are handed this
// process's own.
extern char** environ;

namespace sh::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Binds to port 0 on loopback, which makes the kernel pick an unused port, and reads the choice
// back with getsockname. The socket never listens and is closed before returning, so nginx can
// bind the same number.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Runs a program to its end with its output dropped; true only when it exits by itself with code
// 0, so a failed spawn or death by a signal is false. args[0] must be a full path, since
// posix_spawn does not search PATH. argv holds pointers into args, which therefore stays untouched
// until the child is spawned.
bool RunTool(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// nginx from a prefix of its own, running the deploy file with its ports, paths and
// certificate moved into the test's reach. Every change must find its text, so the test
// notices when the deploy file changes shape.
class NginxFront {
 public:
  ~NginxFront() {
    // Without this guard the initial -1 would reach kill, where it means every process this user
    // may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = Clock::now() + 10s;
    // WNOHANG gives 0 while nginx still runs, so the loop ends as soon as it is reaped. After 10
    // seconds SIGKILL follows, and the blocking waitpid collects the process so that no zombie
    // stays behind.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(10ms);
    }
  }

  bool Start(const std::filesystem::path& prefix, int serverPort, std::string& error) {
    std::ifstream file(std::filesystem::path(SH_TESTS_DIR) / "../server/deploy/nginx.conf");
    std::stringstream text;
    text << file.rdbuf();
    std::string config = text.str();
    httpPort_ = FreePort();
    httpsPort_ = FreePort();
    const std::string p = prefix.string();
    const std::vector<std::pair<std::string, std::string>> edits{
        {"pid /run/nginx.pid;", "pid " + p + "/nginx.pid;"},
        {"error_log /var/log/nginx/error.log warn;", "error_log " + p + "/error.log warn;"},
        {"worker_processes auto;", "worker_processes 2;"},
        {"worker_connections 16384;", "worker_connections 1024;"},
        {"access_log /var/log/nginx/shieldhook.access.log;",
         "access_log off; client_body_temp_path " + p + "/body; proxy_temp_path " + p +
             "/proxy; fastcgi_temp_path " + p + "/fastcgi; uwsgi_temp_path " + p +
             "/uwsgi; scgi_temp_path " + p + "/scgi;"},
        {"server 127.0.0.1:8080", "server 127.0.0.1:" + std::to_string(serverPort)},
        {"listen 80;", "listen 127.0.0.1:" + std::to_string(httpPort_) + ";"},
        {"listen [::]:80;", ""},
        {"listen 443 ssl http2;", "listen 127.0.0.1:" + std::to_string(httpsPort_) + " ssl http2;"},
        {"listen [::]:443 ssl http2;", ""},
        {"/etc/ssl/shieldhook/fullchain.pem", p + "/cert.pem"},
        {"/etc/ssl/shieldhook/privkey.pem", p + "/key.pem"},
    };
    // Only the first occurrence of each text is replaced, in the order listed.
    for (const auto& [from, to] : edits) {
      const size_t at = config.find(from);
      if (at == std::string::npos) {
        error = "the deploy file no longer has '" + from + "'";
        return false;
      }
      config.replace(at, from.size(), to);
    }
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before nginx reads it.
    std::ofstream(prefix / "nginx.conf") << config;
    // nginx loads the certificate while starting, so it has to exist first. -nodes leaves the key
    // without a passphrase, which nobody would be there to type.
    if (!RunTool({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                  "/CN=localhost", "-days", "1", "-keyout", p + "/key.pem", "-out",
                  p + "/cert.pem"})) {
      error = "openssl could not make a certificate";
      return false;
    }
    // "daemon off;" keeps nginx in the foreground, so pid_ stays the master process that waitpid
    // watches and the destructor signals.
    std::vector<std::string> args{"/usr/sbin/nginx", "-p", p, "-c", p + "/nginx.conf", "-g",
                                  "daemon off;"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
      error = "cannot run nginx";
      return false;
    }
    const auto deadline = Clock::now() + 10s;
    // Ready means that a connection to the HTTP port succeeds. The probe sends no request, so
    // nothing of it reaches the server behind.
    while (Clock::now() < deadline) {
      RawConnection probe("127.0.0.1", httpPort_);
      if (probe.connected()) return true;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // The process is already reaped here; forgetting its pid keeps the destructor from
        // signalling a number the system may have given to another process.
        pid_ = -1;
        std::ifstream log(prefix / "error.log");
        std::stringstream why;
        why << log.rdbuf();
        error = "nginx stopped: " + why.str();
        return false;
      }
      std::this_thread::sleep_for(20ms);
    }
    error = "nginx did not listen in time";
    return false;
  }

  int httpPort() const { return httpPort_; }
  int httpsPort() const { return httpsPort_; }

 private:
  pid_t pid_ = -1;
  int httpPort_ = 0;
  int httpsPort_ = 0;
};

class NginxFrontTest : public ServerFixture {
 protected:
  void StartBoth() {
    if (!std::filesystem::exists("/usr/sbin/nginx"))
      GTEST_SKIP() << "nginx is not installed (scripts/install-deps dev installs it)";
    options_.trustedProxies = {"127.0.0.1"};
    options_.accessLog = (dir_.path() / "access.log").string();
    StartServer();
    std::filesystem::create_directories(dir_.path() / "nginx");
    std::string error;
    ASSERT_TRUE(nginx_.Start(dir_.path() / "nginx", server_->port(), error)) << error;
    front_ = std::make_unique<HttpClient>("http://127.0.0.1:" + std::to_string(nginx_.httpPort()));
  }

  // Destroyed before the ServerFixture base, so nginx is stopped while the base's members still
  // exist.
  NginxFront nginx_;
  std::unique_ptr<HttpClient> front_;
};

TEST_P(NginxFrontTest, TwoHundredSlowConnectionsDoNotDelayAnHonestRequest) {
  StartBoth();
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 200; ++i) {
    slow.push_back(std::make_unique<RawConnection>("127.0.0.2", nginx_.httpPort()));
    // The blank line that ends the headers is left out, so each request stays unfinished.
    slow.back()->Send("GET /time.php HTTP/1.1\r\nHost: x\r\n");
  }
  std::atomic<bool> stop = false;
  std::thread trickle([&] {
    // Each pass adds one byte to every unfinished header, about two bytes a second per connection.
    while (!stop) {
      for (auto& c : slow) c->Send("X");
      std::this_thread::sleep_for(500ms);
    }
  });
  std::vector<Clock::duration> took;
  for (int i = 0; i < 50; ++i) {
    const auto start = Clock::now();
    EXPECT_EQ(front_->Get("/time.php").status, 200);
    took.push_back(Clock::now() - start);
  }
  // The thread uses `slow` and `stop` by reference, so it is joined before either goes away. The
  // EXPECT checks above do not leave the function on failure, so the join is still reached.
  stop = true;
  trickle.join();
  std::sort(took.begin(), took.end());
  EXPECT_LT(took[48], 100ms);  // the 99th percentile of 50
}

TEST_P(NginxFrontTest, TheServerSeesThePlayersAddressNotAForgedOneAndTlsEndsAtNginx) {
  StartBoth();
  RawConnection player("127.0.0.3", nginx_.httpPort());
  player.Send("GET /time.php HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 6.6.6.6\r\n\r\n");
  EXPECT_EQ(player.ReadAnswer(5s).rfind("HTTP/1.1 200", 0), 0u);
  // -k accepts the self-signed certificate, and -f turns an HTTP error status into a failing exit
  // code that RunTool reports.
  EXPECT_TRUE(RunTool({"/usr/bin/curl", "-skf", "-o", "/dev/null",
                       "https://127.0.0.1:" + std::to_string(nginx_.httpsPort()) + "/healthz"}));
  // The log is read only after the server has stopped, and must hold exactly the two requests
  // above.
  StopServer();
  std::ifstream log(options_.accessLog);
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(" 127.0.0.3 GET /time.php 200 "), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("6.6.6.6"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(" GET /healthz 200 "), std::string::npos) << lines[1];
}

INSTANTIATE_TEST_SUITE_P(Backends, NginxFrontTest, ::testing::Values(std::string("sqlite")));

}  // namespace
}  // namespace sh::test
