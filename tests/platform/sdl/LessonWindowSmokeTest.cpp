// A first start in a real window under a virtual X server: with an empty data
// folder the game opens on the lesson, shows its first note, and a click moves it on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/WindowSmoke.h"

namespace sh {
namespace {

using test::GameBinary;
using test::OnPath;

TEST(LessonWindowSmoke, AFirstStartShowsTheLessonsFirstNote) {
  if (!OnPath("xvfb-run") || !OnPath("xdotool"))
    GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps installs them)";
  std::filesystem::path game = GameBinary();
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "shieldhook is not built beside the tests";

  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sh-lesson-smoke-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  std::filesystem::path log = dir / "game.log";
  std::ofstream script(dir / "smoke.sh");
  // No --mode: the game starts as a player starts it, on its splash screen.
  script << "set -u\n"
         << "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy '" << game.string()
         << "' --software --size 400x700 --engine-seed 3 --data-dir '" << (dir / "data").string()
         << "' --log-turns --max-seconds 60 > '" << log.string() << "' 2>&1 &\n"
         << "pid=$!\n"
         << "wait_for() { for i in $(seq 1 300); do grep -q \"$1\" '" << log.string()
         << "' && return 0; sleep 0.1; done; return 1; }\n"
         << "wait_for 'lesson step 1 shown' || { kill $pid; exit 3; }\n"
         << "wid=$(xdotool search --sync --name 'Shield & Hook' | head -1)\n"
         << "sleep 0.5\n"
         << "xdotool mousemove --window \"$wid\" 200 300 click 1\n"
         << "wait_for 'lesson step 2 shown'; rc=$?\n"
         << "kill $pid 2>/dev/null; wait $pid 2>/dev/null\n"
         << "exit $rc\n";
  script.close();
  std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' bash '" +
                        (dir / "smoke.sh").string() + "' >/dev/null 2>&1";
  int rc = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(rc, 0) << "the lesson did not go on; the game said:\n" << text.str();
  EXPECT_NE(text.str().find("lesson step 1 shown"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("lesson step 2 shown"), std::string::npos) << text.str();
  // The lesson is not a run to replay.
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::is_empty(dir / "data" / "replays", ec) || ec);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sh
