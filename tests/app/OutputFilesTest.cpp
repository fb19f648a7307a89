// Files the apps write are whole or reported as failed (exit 1); files the simulator reads from
// outside are refused with one clear line (exit 2) however they are built.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Outcome of one finished command. Here code is the exit status, or 128 plus the signal number for
// a process that a signal ended; -1 means Exec has not filled it yet.
struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

// Binary mode keeps the bytes as they are, so two reads can be compared exactly. A file that
// cannot be opened reads as an empty string, not as an error.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The unnamed stream is closed at the end of the statement, so the text is on disk before the next
// command runs.
void WriteAll(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Makes one shell word of any argument. A quote inside closes the quoted run, adds an escaped
// quote and opens a new run: a'b becomes 'a'\''b'.
std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class OutputFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sh-outfiles-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer it is given, hence the writable string. The member
    // dir is set only after success, so TearDown never gets the unfilled pattern.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  Result Sim(const std::vector<std::string>& args) { return Exec(SH_SIM_EXE, args); }
  // Runs the program through the shell with dummy video and audio, the test's own data folder and
  // no input. Each call overwrites the same out and err files, so their text is copied into the
  // Result before returning.
  Result Exec(const char* exe, const std::vector<std::string>& args) {
    std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SHIELDHOOK_DATA_DIR=" +
                          Quote((dir / "data").string()) + " " + Quote(exe);
    for (const auto& arg : args) command += " " + Quote(arg);
    command += " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string()) +
               " </dev/null";
    const int status = std::system(command.c_str());
    Result result;
    // A process ended by signal 11 gives 139, the number a shell would report, so a crash cannot
    // pass for the exit codes 1 and 2 expected below.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadAll(dir / "out");
    result.err = ReadAll(dir / "err");
    return result;
  }

  fs::path dir;
};

TEST_F(OutputFilesTest, ReplayIsWrittenWholeOrTheFailureIsExitOne) {
  const fs::path replay = dir / "run.json";
  const Result written = Sim({"act", "leap", "7", "1", "--record", replay.string()});
  ASSERT_EQ(written.code, 0) << written.err;
  // Kept to compare at the end: the failed writes that follow must not change a replay written
  // earlier.
  const std::string whole = ReadAll(replay);
  EXPECT_EQ(Sim({"replay", replay.string()}).code, 0) << "the replay plays back";
  EXPECT_FALSE(fs::exists(dir / "run.json.tmp"));

  struct Case {
    const char* what;
    fs::path target;
    const char* mentions;
  };
  // A folder with something in it sits at the temporary name, so it can neither be opened as a
  // file nor removed by a plain delete.
  fs::create_directories(dir / "blocked.json.tmp" / "inside");
  WriteAll(dir / "blocked.json", "an older replay");
  const std::vector<Case> cases = {
      {"a full device", "/dev/full", "No space left on device"},
      {"a folder that does not exist", dir / "missing" / "run.json", "No such file or directory"},
      {"a path whose temporary file is blocked", dir / "blocked.json", "blocked.json"},
      {"a folder in place of the file", dir, "cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = Sim({"act", "leap", "7", "1", "--record", c.target.string()});
    EXPECT_EQ(r.code, 1) << r.err;
    // The message must name the target as it was given, and the next check looks for the case's
    // own reason.
    EXPECT_NE(r.err.find("cannot write " + c.target.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_FALSE(r.out.empty()) << "the board played is still printed";
  }
  EXPECT_EQ(ReadAll(dir / "blocked.json"), "an older replay") << "a failed write keeps the old";
  EXPECT_TRUE(fs::is_character_file("/dev/full")) << "a device is written in place, not replaced";
  EXPECT_EQ(ReadAll(replay), whole);
}

TEST_F(OutputFilesTest, ScreenshotIsWrittenWholeOrTheFailureIsExitOne) {
  const fs::path missing = dir / "missing" / "board.png";
  const Result refused = Exec(SH_GAME_EXE, {"--screenshot", missing.string(), "--frames", "2"});
  EXPECT_EQ(refused.code, 1) << "a missing folder is an error, not made";
  EXPECT_NE(refused.err.find("does not exist"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dir / "missing"));

  fs::create_directories(dir / "shots");
  const fs::path shot = dir / "shots" / "board.png";
  const Result written = Exec(SH_GAME_EXE, {"--screenshot", shot.string(), "--frames", "2"});
  ASSERT_EQ(written.code, 0) << written.err;
  for (const char* mode : {"", "normal"}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> args = {"--screenshot", shot.string(), "--frames", "90"};
    if (*mode) args.insert(args.end(), {"--mode", mode});
    ASSERT_EQ(Exec(SH_GAME_EXE, args).code, 0);
    // All runs of this test share the data folder, so this also covers the runs before the loop.
    EXPECT_TRUE(fs::is_empty(dir / "data")) << "a screenshot touches no player data";
  }
  // A PNG signature has a non-ASCII byte first, so the letters start at index 1.
  EXPECT_EQ(ReadAll(shot).substr(1, 3), "PNG");
  EXPECT_FALSE(fs::exists(dir / "shots" / "board.png.tmp"));
  const Result full = Exec(SH_GAME_EXE, {"--screenshot", "/dev/full", "--frames", "2"});
  EXPECT_EQ(full.code, 1) << full.err;
  EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(OutputFilesTest, LogTurnsPrintsOneLinePerHeroTurnOfABoardInPlay) {
  struct Case {
    const char* mode;
    const char* out;
  } cases[] = {
      {"normal", "hero turn 1\n"},
      // The day's panel waits for Embark: the hero's turn has not begun for the player.
      {"odysee", ""},
  };
  const fs::path shot = dir / "shot.png";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const Result run = Exec(SH_GAME_EXE, {"--mode", c.mode, "--screenshot", shot.string(),
                                          "--frames", "400", "--log-turns"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The whole of standard output is compared, so a repeated turn line or any other print fails
    // too.
    EXPECT_EQ(run.out, c.out);
  }
}

TEST_F(OutputFilesTest, DeeplyNestedFilesAreRefusedWithOneLine) {
  // The brackets balance, so this is well-formed JSON and only its depth gives a reason to refuse
  // it.
  const std::string deep = std::string(20000, '[') + std::string(20000, ']');
  WriteAll(dir / "board.json", deep);
  WriteAll(dir / "replay.json",
           R"({"version":1,"mode":"normal","engineSeed":1,"note":)" + deep + R"(,"actions":[]})");
  // Here the outer file is shallow: the brackets are characters inside the "start" string. The
  // depth message can come only from reading that string as JSON in its turn.
  WriteAll(dir / "start.json", R"({"version":1,"mode":"normal","engineSeed":1,"start":")" +
                                   std::string(20000, '[') + R"(","actions":[]})");
  const std::vector<std::vector<std::string>> commands = {
      {"load", (dir / "board.json").string()},
      {"act", "--load", (dir / "board.json").string(), "leap", "7", "1"},
      {"replay", (dir / "replay.json").string()},
      {"replay", (dir / "start.json").string()},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const Result r = Sim(args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("nested deeper than"), std::string::npos) << r.err;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // With the count of one newline below, it pins the output to a single line.
    EXPECT_EQ(r.err.rfind("shieldhook-sim: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(OutputFilesTest, LegalPrintsJsonWithTheSameCellsAsItsText) {
  const Result text = Sim({"legal", "--engine-seed", "3"});
  const Result json = Sim({"legal", "--engine-seed", "3", "--print", "json"});
  ASSERT_EQ(text.code, 0) << text.err;
  ASSERT_EQ(json.code, 0) << json.err;
  // With exceptions off, bad JSON gives a discarded value, which is not an object; the next check
  // then fails and shows the output.
  const nlohmann::json parsed = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_TRUE(parsed.is_object()) << json.out;

  std::map<std::string, std::vector<std::pair<int, int>>> fromText;
  std::istringstream lines(text.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line.substr(line.find(':') + 1));
    auto& cells = fromText[line.substr(0, line.find(':'))];
    // Cells are split at spaces. For "7,1" the first stoi stops at the comma and gives 7, and the
    // second reads the 1 after it.
    for (std::string cell; words >> cell;)
      cells.emplace_back(std::stoi(cell), std::stoi(cell.substr(cell.find(',') + 1)));
  }
  ASSERT_EQ(fromText.size(), 5u) << text.out;
  bool anyCell = false;
  for (const auto& [action, cells] : fromText) {
    SCOPED_TRACE(action);
    // Must come before the lookup: operator[] on a const json object requires the key to exist.
    ASSERT_TRUE(parsed.contains(action));
    using Cells = std::vector<std::pair<int, int>>;
    // Comparing vectors also compares order, so both outputs must list the cells in the same
    // sequence.
    EXPECT_EQ(parsed[action].get<Cells>(), cells);
    anyCell = anyCell || !cells.empty();
  }
  // Without this, two outputs with nothing but empty lists would agree and pass.
  EXPECT_TRUE(anyCell);
}

}  // namespace
