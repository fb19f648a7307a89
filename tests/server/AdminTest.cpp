// shieldhook-server admin beside a running server: removing a cheater's entry, banning and
// unbanning an id, a backup, the counts, and a wrong command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "server/ServerFixture.h"

// POSIX leaves this declaration to the program; it is handed to posix_spawn so that the child gets
// the test's own environment.
extern char** environ;

namespace sh::test {
namespace {

// The status stays -1 when the program could not be started or was ended by a signal, so it cannot
// be mistaken for an exit code.
struct Ran {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs the server's program with "admin" and the given words, reads its output through a pipe
// until the end, then collects its exit code. Reading comes before waiting: a child that filled
// the pipe would otherwise block while the test waited for it.
Ran Admin(const std::vector<std::string>& words) {
  std::vector<std::string> args{SH_SERVER_EXE, "admin"};
  args.insert(args.end(), words.begin(), words.end());
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change or go away before the spawn. The
  // closing null marks the end of the list.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child. The copies made by dup2 do
  // not carry the flag, so standard output and error stay open there.
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The test's own write end has to go first, or read would not report the end of the output after
  // the child exits.
  close(fds[1]);
  Ran ran;
  char buffer[4096];
  for (ssize_t n; spawned == 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    ran.output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    ran.status = WEXITSTATUS(status);
  return ran;
}

class AdminTest : public ServerFixture {
 protected:
  // The run number the upload's answer names.
  int64_t Stored(const HttpReply& reply) {
    EXPECT_EQ(reply.status, 200) << reply.body;
    const size_t at = reply.body.find("run ");
    // Adding 4 skips "run ", and stoll stops at the first character that is not a digit. An answer
    // without those words gives 0.
    return at == std::string::npos ? 0 : std::stoll(reply.body.substr(at + 4));
  }
};

TEST_P(AdminTest, RemoveBanUnbanAndCountBesideARunningServer) {
  StartServer();
  const std::string honest = NewUserId();
  const std::string cheat = NewUserId();
  Stored(Upload(RunForm(honest, 1, 4, 3, "2024-3-7", "Honest")));
  const int64_t cheated = Stored(Upload(RunForm(cheat, 2, 10, 999, "2024-3-7", "Cheat")));
  ASSERT_EQ(Table(2024, 3, 7).size(), 2u);

  const std::string db = options_.database;
  Ran ran = Admin({"--db", db, "remove-entry", std::to_string(cheated)});
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(ran.output, "removed run " + std::to_string(cheated) + " of 2024-3-7\n");
  // The running server sees the day changed and reads it again.
  const auto table = Table(2024, 3, 7);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.front().first, "Honest");
  // The entry is already gone, so the same command now fails with 1.
  EXPECT_EQ(Admin({"--db", db, "remove-entry", std::to_string(cheated)}).status, 1);

  EXPECT_EQ(Admin({"--db", db, "ban", cheat}).output, "banned " + cheat + "\n");
  // Repeating a ban is reported in its own words.
  EXPECT_EQ(Admin({"--db", db, "ban", cheat}).output, "already banned " + cheat + "\n");
  // The ban covers both uploading and signing in, and goes by the id: the honest player still gets
  // 200.
  EXPECT_EQ(Upload(RunForm(cheat, 1, 2, 3, "2024-3-6", "Cheat")).status, 403);
  EXPECT_EQ(client_->Post("/services/signin", FormBody({{"userID", cheat}})).status, 403);
  EXPECT_EQ(client_->Post("/services/signin", FormBody({{"userID", honest}})).status, 200);
  EXPECT_EQ(Admin({"--db", db, "unban", cheat}).output, "unbanned " + cheat + "\n");
  Stored(Upload(RunForm(cheat, 1, 2, 3, "2024-3-6", "Cheat")));

  ran = Admin({"--db", db, "stats"});
  EXPECT_EQ(ran.status, 0) << ran.output;
  // Two ids have uploaded, and the unban leaves none banned. The honest run of 2024-3-7 and the
  // new one of 2024-3-6 make two entries on two days; the removed run is not counted.
  EXPECT_NE(ran.output.find("users: 2\n"), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("banned users: 0\n"), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("daily entries: 2\n"), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("days: 2\n"), std::string::npos) << ran.output;
}

TEST_P(AdminTest, ABackupIsADatabaseAServerCanOpen) {
  StartServer();
  Stored(Upload(RunForm(NewUserId(), 1, 4, 3, "2024-3-7", "Kept")));
  const std::string copy = (dir_.path() / "copy.db").string();
  const Ran ran = Admin({"--db", options_.database, "backup", copy});
  // For PostgreSQL the command refuses with 1 and names pg_dump instead, so there is no copy to
  // open.
  if (GetParam() == "postgresql") {
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.output.find("pg_dump"), std::string::npos) << ran.output;
    return;
  }
  ASSERT_EQ(ran.status, 0) << ran.output;
  StopServer();
  // The backup command takes a bare path, while the server's option needs the scheme in front. The
  // restarted server then reads the copy, where the entry must be found.
  options_.database = "sqlite:" + copy;
  StartServer();
  const auto table = Table(2024, 3, 7);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.front().first, "Kept");
}

// Exit code 2 stands for a command line that cannot be understood: no database, no command, an
// unknown one, a run that is not a number, a missing id or a word too many.
TEST_P(AdminTest, AWrongCommandLineSaysWhatItWants) {
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"stats"},
                                             {"--db", options_.database},
                                             {"--db", options_.database, "drop-everything"},
                                             {"--db", options_.database, "remove-entry", "x"},
                                             {"--db", options_.database, "ban"},
                                             {"--db", options_.database, "stats", "extra"}}) {
    const Ran ran = Admin(words);
    EXPECT_EQ(ran.status, 2) << ran.output;
    EXPECT_NE(ran.output.find("shieldhook-server admin: "), std::string::npos) << ran.output;
  }
  // This line is well formed but its database kind is not supported, so it ends with 1, like other
  // commands that fail while running.
  EXPECT_EQ(Admin({"--db", "mysql://x", "stats"}).status, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminTest, ::testing::ValuesIn(kBackends));

}  // namespace
}  // namespace sh::test
