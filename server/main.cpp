// shieldhook-server: the daily score table and the desktop game services.
#include <malloc.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>

#include "platform/cli/CommandLine.h"
#include "platform/engine/Log.h"
#include "server/AdminCommand.h"
#include "server/CheckReplay.h"
#include "server/Server.h"

extern char** environ;

namespace {

constexpr const char* kProgram = "shieldhook-server";

// "HOST:PORT" or "[IPV6]:PORT" with a port of 0 to 65535.
bool ParseListen(const std::string& text, std::string& host, int& port) {
  // The last colon splits host from port, so the colons inside an IPv6 host stay with it:
  // "[::1]:8080" gives the host "::1" and the port 8080. Text with nothing before that colon is
  // refused. The host may already be overwritten when this returns false.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = text.substr(0, colon);
  if (host.front() == '[') {
    if (host.size() < 3 || host.back() != ']') return false;
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string::npos) {
    return false;  // an IPv6 address needs its brackets
  }
  const std::string digits = text.substr(colon + 1);
  // Five digits at most keep std::stoi within int, so it cannot throw here; 99999 still converts
  // and is refused by the range test at the end.
  if (digits.empty() || digits.size() > 5 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  port = std::stoi(digits);
  return port <= 65535;
}

std::string ListenText(const std::string& host, int port) {
  // Puts back the brackets ParseListen took off, so "::1" and 8080 print as "[::1]:8080", a form
  // --listen accepts.
  const bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

int main(int argc, char** argv) {
  // The subcommands are picked out before the server's options exist, so their arguments and the
  // environment skip the checks below.
  if (argc >= 2 && std::string_view(argv[1]) == "check-replay")
    return sh::server::CheckReplayMain(argc, argv);
  if (argc >= 2 && std::string_view(argv[1]) == "admin") return sh::server::AdminMain(argc, argv);
  if (argc >= 2 && std::string_view(argv[1]) == "run-steps")
    return sh::server::RunStepsMain(argc, argv);
  CLI::App app{"Shield & Hook score server: the daily table and the game services"};
  sh::cli::AddVersion(app, kProgram, SH_VERSION);
  std::string listen = "127.0.0.1:8080";
  sh::server::Options options;
  options.database = "sqlite:shieldhook.db";
  std::string verify = "reject";
  bool verbose = false;
  app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one")
      ->capture_default_str();
  app.add_option("--db", options.database, "sqlite:PATH or postgresql://...")
      ->capture_default_str();
  app.add_option("--threads", options.threads, "request threads")
      ->check(sh::cli::AtLeast(1))
      ->capture_default_str();
  app.add_option("--verify-replays", verify, "check uploaded replays: off, flag or reject")
      ->check(CLI::IsMember({"off", "flag", "reject"}))
      ->capture_default_str();
  app.add_option("--promo", options.promoFile, "JSON file served as the cross-promotion list");
  app.add_option("--rate", options.ratePerSecond, "requests per second per address (0: no limit)")
      ->check(sh::cli::NotNegative())
      ->capture_default_str();
  app.add_option("--burst", options.rateBurst, "requests an address may send at once")
      ->check(sh::cli::NotNegative())
      ->capture_default_str();
  app.add_option("--web", options.webDir, "folder of the web pages (default: the installed ones)");
  app.add_option("--sprites", options.spritesDir,
                 "folder of the game's sprites the web pages draw with");
  // The delimiter lets one environment variable carry several proxies: "A,B" becomes two entries.
  app.add_option(
         "--trusted-proxy", options.trustedProxies,
         "ADDRESS or ADDRESS/BITS of a proxy whose X-Forwarded-For is believed (repeatable)")
      ->delimiter(',');
  double requestSeconds = 10;
  app.add_option("--request-timeout", requestSeconds,
                 "seconds a whole request (headers and body) may take to arrive")
      ->check(CLI::Range(0.1, 3600.0))
      ->capture_default_str();
  app.add_option("--connections-per-address", options.maxConnectionsPerAddress,
                 "connections one address may hold open at once (0: no cap)")
      ->capture_default_str();
  app.add_option("--access-log", options.accessLog,
                 "FILE to append a line per request to (-: standard output); paths are written "
                 "without their query strings");
  app.add_flag("--reuse-port", options.reusePort,
               "let several server processes listen on the same port");
  app.add_flag("--verbose", verbose, "log every sign-in and more");
  // Every option also from the environment (SHIELDHOOK_SERVER_LISTEN, ...), so a service
  // manager's EnvironmentFile can configure the server; the command line wins.
  std::set<std::string> known{"SHIELDHOOK_SERVER_ARGS"};  // the unit's extra arguments
  // Runs after the last add_option: an option registered below this loop would get no variable,
  // and setting one for it would be refused as unknown.
  for (CLI::Option* option : app.get_options()) {
    const auto& names = option->get_lnames();
    if (names.empty() || names.front() == "help" || names.front() == "version") continue;
    std::string variable = "SHIELDHOOK_SERVER_";
    // Dashes turn into underscores and letters into capitals, so request-timeout is read from
    // SHIELDHOOK_SERVER_REQUEST_TIMEOUT.
    for (char c : names.front()) variable += c == '-' ? '_' : static_cast<char>(std::toupper(c));
    option->envname(variable);
    known.insert(variable);
  }
  // A misspelt setting would be ignored without a word: refuse it.
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text = *entry;
    const std::string name(text.substr(0, text.find('=')));
    // Only names with the server's prefix are judged, so unrelated variables pass. Help and
    // version were skipped above, so a variable for either is refused too.
    if (name.starts_with("SHIELDHOOK_SERVER_") && !known.contains(name))
      return sh::cli::UsageError(kProgram, "unknown setting " + name + " in the environment");
  }
  if (auto code = sh::cli::Parse(app, argc, argv, kProgram)) return *code;
  if (!ParseListen(listen, options.host, options.port))
    return sh::cli::UsageError(kProgram, "--listen wants HOST:PORT, not '" + listen + "'");
  // Whole milliseconds, cut rather than rounded: 2.5 seconds becomes 2500. The option's range
  // check keeps the result between 100 and 3600000.
  options.requestDeadline = std::chrono::milliseconds(static_cast<int64_t>(requestSeconds * 1000));
  options.verifyReplays = verify == "off"      ? sh::server::VerifyMode::off
                          : verify == "reject" ? sh::server::VerifyMode::reject
                                               : sh::server::VerifyMode::flag;
  // The replays are played by this same program, as a child per replay.
  char self[4096];
  // readlink writes no terminating zero, so the returned length marks the end of the path. On
  // failure replayChecker keeps its default value.
  const ssize_t selfLength = readlink("/proc/self/exe", self, sizeof self - 1);
  if (selfLength > 0) options.replayChecker.assign(self, static_cast<size_t>(selfLength));
  // Two parents up from the program, then share: /usr/bin/shieldhook-server gives /usr/share, and
  // the web pages default to /usr/share/shieldhook-server/web.
  const std::filesystem::path share =
      std::filesystem::path(options.replayChecker).parent_path().parent_path() / "share";
  // Installed or in the build tree, the files lie beside the program (bin/../share/...).
  if (options.webDir.empty()) options.webDir = (share / "shieldhook-server" / "web").string();
  if (options.spritesDir.empty()) options.spritesDir = (share / "shieldhook" / "sprites").string();
  sh::Log::SetLevel(verbose ? sh::LogLevel::Info : sh::LogLevel::Warning);

  // Every thread started from here on leaves SIGINT and SIGTERM to the sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the other side has closed then fails with an error instead of ending
  // the process.
  std::signal(SIGPIPE, SIG_IGN);

  // Large answers (a whole day is megabytes) go back to the system when freed, instead of
  // staying in the arena of whichever request thread made them.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // At most four arenas serve all the threads, which limits how many pools of freed memory build
  // up however many request threads run.
  mallopt(M_ARENA_MAX, 4);
  sh::server::Server server(options);
  std::string error;
  if (!server.Start(error)) {
    std::cerr << kProgram << ": " << error << "\n";
    return sh::cli::kExitFailure;
  }
  // With port 0 the options do not tell which port was picked, so the running server is asked. The
  // flush lets a program reading through a pipe see the line at once.
  std::printf("listening on %s\n", ListenText(options.host, server.port()).c_str());
  std::fflush(stdout);

  int signal = 0;
  // Blocks the main thread until SIGINT or SIGTERM comes. Both were blocked before the server
  // started, so one sent during startup stays pending and is taken here. Stop then runs as
  // ordinary code, free of the limits on signal handlers.
  sigwait(&stopSignals, &signal);
  server.Stop();
  std::printf("stopped\n");
  return sh::cli::kExitOk;
}
