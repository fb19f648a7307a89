// The systemd unit: hardened as systemd measures it, and its settings are ones the server knows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>

#include "server/ServerFixture.h"
#include "support/ServerProcess.h"

// Checks the unit file from two sides: systemd-analyze rates its sandboxing, and a real server
// process is started with the settings read from its Environment lines. The second test changes
// only the listen address and the database, so a setting name the server does not know makes the
// start fail.
extern char** environ;

namespace sh::test {
namespace {

const std::filesystem::path kUnit =
    std::filesystem::path(SH_TESTS_DIR) / "../server/shieldhook-server.service";

TEST(ServiceUnitTest, SystemdRatesItsExposureAtMostTwo) {
  const char* analyze = "/usr/bin/systemd-analyze";
  if (!std::filesystem::exists(analyze)) GTEST_SKIP() << "systemd-analyze is not installed";
  std::vector<std::string> args{analyze, "security", "--offline=yes", "--threshold=20",
                                kUnit.string()};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
  // closing null marks the end of the list.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, analyze, &quiet, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The exit code means something only after a normal exit, so a child killed by a signal fails
  // here too.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "systemd-analyze security rates " << kUnit << " above 2.0";
}

TEST(ServiceUnitTest, TheUnitsSettingsStartTheServer) {
  TempDir dir;
  std::ifstream unit(kUnit);
  std::vector<std::string> environment;
  for (std::string line; std::getline(unit, line);) {
    if (!line.starts_with("Environment=")) continue;
    // 12 is the length of "Environment=", so what remains is the NAME=value pair as the process
    // takes it.
    std::string setting = line.substr(12);
    // Where this test may listen and write; every name is kept as the unit has it.
    if (setting.starts_with("SHIELDHOOK_SERVER_LISTEN="))
      setting = "SHIELDHOOK_SERVER_LISTEN=127.0.0.1:0";
    if (setting.starts_with("SHIELDHOOK_SERVER_DB="))
      setting = "SHIELDHOOK_SERVER_DB=sqlite:" + (dir.path() / "unit.db").string();
    environment.push_back(setting);
  }
  // A unit that cannot be opened yields no lines; without this check the server would start on no
  // settings and prove nothing about the unit.
  ASSERT_GE(environment.size(), 3u);
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start({}, error, environment)) << error;
  EXPECT_EQ(HttpClient(server.base()).Get("/healthz").status, 200);
  // A misspelt name is refused, not ignored.
  ServerProcess misspelt;
  // Added to the list that has just started a server, so the refusal can be put down to this one
  // name.
  environment.push_back("SHIELDHOOK_SERVER_TRUSTED_PROXIES=10.0.0.0/8");
  EXPECT_FALSE(misspelt.Start({}, error, environment));
  EXPECT_NE(error.find("unknown setting SHIELDHOOK_SERVER_TRUSTED_PROXIES"), std::string::npos)
      << error;
}

}  // namespace
}  // namespace sh::test
