/*
 * Builds a bash script step by step, then runs it under a virtual X server. The chained calls
 * merely append text to one stream, so nothing happens on screen until Run writes the script out
 * and executes it. Their order is the script's order: Start has to come before steps that use the
 * game's process or window. The script and the game's log share the driver's scratch folder, so
 * Log has to be read before the driver is destroyed.
 */
#include "support/WindowDriver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace sh::test {

namespace {
bool OnPath(const char* tool) {
  const std::string probe = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}

// The game built beside the test binary; empty when the binary cannot be found.
std::filesystem::path GameBinary() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path() / "shieldhook";
}

// Makes one shell word of any text: a quote inside closes the string, adds an escaped quote and
// reopens it, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The casts drop the fraction: (360.9, 12.5) becomes "360 12".
std::string Pixel(Vec2 p) {
  return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}
}  // namespace

WindowDriver::WindowDriver(const std::string& name)
    : dir_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))),
      game_(GameBinary()) {
  // The process id keeps parallel test processes apart; clearing removes leftovers from an earlier
  // process that had the same id.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(DataDir());
  // With set -u, a step that uses $pid or $wid before it is assigned stops the script. wait_for
  // polls 300 times, 0.1 s apart, and grep reads its text as a basic regular expression, so a dot
  // matches any character.
  script_ << "set -u\n"
          << "log=" << Quoted((dir_ / "game.log").string()) << "\n"
          << "wait_for() { for i in $(seq 1 300); do grep -q \"$1\" \"$log\" && return 0; "
             "sleep 0.1; done; return 1; }\n";
}

WindowDriver::~WindowDriver() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string WindowDriver::WhyNot() const {
  if (!OnPath("xvfb-run") || !OnPath("xdotool"))
    return "needs xvfb-run and xdotool (scripts/install-deps installs them)";
  if (game_.empty() || !std::filesystem::exists(game_))
    return "shieldhook is not built beside the tests";
  return "";
}

WindowDriver& WindowDriver::Start(const std::string& options, const std::string& environment) {
  // The inherited variable is dropped first; a value given in the environment prefix still reaches
  // the game.
  script_ << "unset SHIELDHOOK_SERVER\n"
          << environment << "SDL_VIDEODRIVER=x11 " << Quoted(game_.string()) << " --software "
          << options << " --data-dir " << Quoted(DataDir().string())
          << " --max-seconds 90 > \"$log\" 2>&1 &\n"
          << "pid=$!\n";
  return *this;
}

WindowDriver& WindowDriver::WaitFor(const std::string& text, int failCode) {
  script_ << "wait_for " << Quoted(text) << " || { kill $pid; exit " << failCode << "; }\n";
  return *this;
}

void WindowDriver::FindWindow() {
  if (windowFound_) return;
  // --sync blocks until a matching window exists, and head keeps the first id if several match.
  script_ << "wid=$(xdotool search --sync --name 'Shield & Hook' | head -1)\n";
  windowFound_ = true;
}

WindowDriver& WindowDriver::Click(Vec2 pixel) {
  FindWindow();
  script_ << "xdotool mousemove --window \"$wid\" " << Pixel(pixel) << " click 1\n";
  return *this;
}

WindowDriver& WindowDriver::Drag(Vec2 from, int steps, Vec2 to) {
  FindWindow();
  script_ << "xdotool mousemove --window \"$wid\" " << Pixel(from) << " mousedown 1\n"
          << "for i in $(seq 1 " << steps
          << "); do xdotool mousemove_relative -- 10 0; sleep 0.05; done\n"
          << "xdotool mousemove --window \"$wid\" " << Pixel(to) << " mouseup 1\n";
  return *this;
}

WindowDriver& WindowDriver::Type(const std::string& text) {
  FindWindow();
  script_ << "xdotool type --window \"$wid\" --delay 40 " << Quoted(text) << "\n";
  return *this;
}

WindowDriver& WindowDriver::Key(const std::string& name) {
  FindWindow();
  script_ << "xdotool key --window \"$wid\" " << name << "\n";
  return *this;
}

WindowDriver& WindowDriver::Pause(double seconds) {
  script_ << "sleep " << seconds << "\n";
  return *this;
}

WindowDriver& WindowDriver::Line(const std::string& line) {
  script_ << line << "\n";
  return *this;
}

WindowDriver& WindowDriver::Finish(const std::string& text) {
  // The wait's result is saved at once because kill and wait overwrite $?. Waiting for the game
  // also means its output is finished when the script exits.
  script_ << "wait_for " << Quoted(text) << "; rc=$?\n"
          << "kill $pid 2>/dev/null; wait $pid 2>/dev/null\n"
          << "exit $rc\n";
  return *this;
}

int WindowDriver::Run(const std::string& screen) {
  const std::filesystem::path file = dir_ / "smoke.sh";
  {
    // The inner scope closes the stream, so the whole script is on disk before bash reads it.
    std::ofstream out(file);
    out << script_.str();
  }
  const std::string command = "xvfb-run -a -s '-screen 0 " + screen + "' bash " +
                              Quoted(file.string()) + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // system returns a wait status, not an exit code; -1 stands for a shell that did not exit
  // normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string WindowDriver::Log() const {
  std::ifstream in(dir_ / "game.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace sh::test
