// Both executables answer a wrong command line the same way: one line on standard error that
// names the problem, and exit code 2; --version and --help exit 0.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Single quotes keep the shell from interpreting anything inside. A quote in the argument closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty argument
// stays an argument, as ''.
std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the program through the shell with its output caught in files. The folder is named after
// the process, so parallel test processes do not collide, but calls within one process must follow
// one another, as each deletes it at the end.
Result RunExe(const std::string& exe, const std::vector<std::string>& args) {
  const fs::path dir = fs::temp_directory_path() / ("sh-cli-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  // The variable is set for this one command only and points the program at an empty data folder.
  std::string command = "SHIELDHOOK_DATA_DIR=" + Quote((dir / "data").string()) + " " + Quote(exe);
  for (const auto& arg : args) command += " " + Quote(arg);
  // Input comes from /dev/null, so a program that reads it meets the end at once and the test does
  // not hang.
  command +=
      " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string()) + " </dev/null";
  const int status = std::system(command.c_str());
  Result result;
  // A signal death is reported as 128 plus its number, as shells do: signal 11 gives 139, which
  // cannot pass for the expected 0 or 2.
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadAll(dir / "out");
  result.err = ReadAll(dir / "err");
  fs::remove_all(dir);
  return result;
}

// Counts line ends, so text without a final newline loses its last line: an unfinished single line
// counts as 0.
size_t Lines(const std::string& text) {
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

struct BadCase {
  const char* exe;
  std::vector<std::string> args;
  const char* mentions;  // the message must name this
};

TEST(CommandLine, BadUsageIsOneLineAndExitCodeTwoInBothApps) {
  // Several numbers sit on type limits: 9223372036854775808 is one above the signed 64-bit maximum
  // and 18446744073709551616 is one above the unsigned one. The bot's seed is that signed maximum
  // itself, refused together with two runs.
  const BadCase cases[] = {
      {SH_GAME_EXE, {"--bogus"}, "--bogus"},
      {SH_GAME_EXE, {"--mode", "weird"}, "--mode"},
      {SH_GAME_EXE, {"--day", "0"}, "must be 1 or more"},
      {SH_GAME_EXE, {"--frames", "0"}, "must be 1 or more"},
      {SH_GAME_EXE, {"--day", "99999999999"}, "must be 1 or more"},
      {SH_GAME_EXE, {"--engine-seed", "-1"}, "--engine-seed"},
      {SH_GAME_EXE, {"--engine-seed", "9223372036854775808"}, "--engine-seed"},
      {SH_GAME_EXE, {"--engine-seed", "123456789012345678901234567890"}, "--engine-seed"},
      {SH_GAME_EXE, {"--max-seconds", "-1"}, "0 or more"},
      {SH_GAME_EXE, {"--speed", "3"}, "--speed"},
      {SH_GAME_EXE, {"--size", "10x10"}, "--size"},
      {SH_GAME_EXE, {"--mode", "daily"}, "--date"},
      {SH_SIM_EXE, {}, "subcommand"},
      {SH_SIM_EXE, {"frobnicate"}, "unknown command 'frobnicate'"},
      {SH_SIM_EXE, {"--bogus", "new"}, "--bogus"},
      {SH_SIM_EXE, {"new", "--mode", "weird"}, "--mode"},
      {SH_SIM_EXE, {"new", "--day", "0"}, "must be 1 or more"},
      {SH_SIM_EXE, {"new", "--depth", "0"}, "must be 1 or more"},
      {SH_SIM_EXE, {"new", "--engine-seed", "-1"}, "--engine-seed"},
      {SH_SIM_EXE, {"new", "--engine-seed", "18446744073709551616"}, "--engine-seed"},
      {SH_SIM_EXE, {"new", "--engine-seed", "1e5"}, "--engine-seed"},
      {SH_SIM_EXE, {"bot", "--seed", "-5"}, "--seed"},
      {SH_SIM_EXE, {"bot", "--seed", "9223372036854775807", "--runs", "2"}, "--seed"},
      {SH_SIM_EXE, {"bot", "--runs", "0"}, "--runs"},
      {SH_SIM_EXE, {"act", "leap"}, "ACTION X Y"},
      {SH_SIM_EXE, {"replay", "/nonexistent/run.json"}, "/nonexistent/run.json"},
      // Endless or unreadable inputs are refused after a bounded read.
      {SH_SIM_EXE, {"load", "/dev/zero"}, "/dev/zero is larger than"},
      {SH_SIM_EXE, {"replay", "/dev/zero"}, "/dev/zero is larger than"},
      {SH_SIM_EXE, {"act", "--load", "/dev/zero", "leap", "1", "1"}, "/dev/zero is larger than"},
      {SH_SIM_EXE, {"load", "/"}, "/ is a folder"},
      {SH_SIM_EXE, {"replay", "/"}, "/ is a folder"},
  };
  for (const auto& c : cases) {
    // The full command goes into the trace, so a failure in this shared loop names its case.
    std::string shown = c.exe;
    for (const auto& arg : c.args) shown += " " + arg;
    SCOPED_TRACE(shown);
    const Result r = RunExe(c.exe, c.args);
    // The message must open with the executable's file name and a colon.
    const std::string program = fs::path(c.exe).filename().string() + ": ";
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(r.err.rfind(program, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    // Those are the leading digits of the largest double, which a message quoting a double's
    // limits would contain.
    EXPECT_EQ(r.err.find("179769"), std::string::npos) << r.err;  // no floating-point range
  }
}

TEST(CommandLine, VersionHelpAndTheLargestSeedSucceed) {
  for (const char* exe : {SH_GAME_EXE, SH_SIM_EXE}) {
    const std::string program = fs::path(exe).filename().string();
    SCOPED_TRACE(program);
    const Result version = RunExe(exe, {"--version"});
    EXPECT_EQ(version.code, 0);
    // Compared whole, so extra output or a missing newline fails too.
    EXPECT_EQ(version.out, program + " " + SH_VERSION + "\n");
    const Result help = RunExe(exe, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--version"), std::string::npos);
  }
  // The accepted side of the limit: 2^63 - 1 must work and leave standard error empty.
  const Result largest = RunExe(SH_SIM_EXE, {"new", "--engine-seed", "9223372036854775807"});
  EXPECT_EQ(largest.code, 0) << largest.err;
  EXPECT_TRUE(largest.err.empty()) << largest.err;
}

}  // namespace
