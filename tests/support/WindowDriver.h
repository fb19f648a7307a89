#pragma once
// Plays the real game in a window under a virtual X server, as a player would: a shell script
// of xdotool clicks, keys and waits for lines of the game's log, run by xvfb-run.
//
//   WindowDriver window("sh-menu-smoke");
//   if (!window.Ready()) GTEST_SKIP() << window.WhyNot();
//   window.Start("--size 720x1280 --engine-seed 7 --log-turns")
//       .WaitFor("hero turn 1", 3)
//       .Click(button)
//       .Finish("hero turn 2");
//   EXPECT_EQ(window.Run(), 0) << window.Log();

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/engine/Geometry.h"

namespace sh::test {

class WindowDriver {
 public:
  // `name` names the scratch folder under the temporary folder; the game's data folder is
  // data/ inside it, its log game.log. The folder goes with the driver.
  explicit WindowDriver(const std::string& name);
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  // Whether xvfb-run, xdotool and the game beside the tests are there; else why not.
  bool Ready() const { return WhyNot().empty(); }
  std::string WhyNot() const;

  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path DataDir() const { return dir_ / "data"; }

  // Starts the game in the background with `options` (the data folder, the software renderer
  // and a 90-second limit are added), `environment` before it, e.g. "LANG=C.UTF-8 ".
  WindowDriver& Start(const std::string& options, const std::string& environment = "");
  // Waits up to 30 s for `text` in the game's log; without it the script ends with `failCode`.
  WindowDriver& WaitFor(const std::string& text, int failCode);
  // A left click at a pixel of the window.
  WindowDriver& Click(Vec2 pixel);
  // Presses at `from`, moves there in steps of 10 pixels to the right, lets go at `to`.
  WindowDriver& Drag(Vec2 from, int steps, Vec2 to);
  // Typed text and named keys ("Return", "BackSpace").
  WindowDriver& Type(const std::string& text);
  WindowDriver& Key(const std::string& name);
  // Time for an animation no log line tells the end of.
  WindowDriver& Pause(double seconds);
  // Any other line of the script; "$pid" is the game's process, "$wid" its window.
  WindowDriver& Line(const std::string& line);
  // The last wait: the script's exit code is 0 when `text` came, then the game is stopped.
  WindowDriver& Finish(const std::string& text);

  // Runs the script on a virtual screen of `screen` ("WIDTHxHEIGHTxDEPTH"); its exit code.
  int Run(const std::string& screen = "800x1400x24");
  // What the game wrote.
  std::string Log() const;

 private:
  // The window, looked up once before the first input.
  void FindWindow();

  std::filesystem::path dir_;
  std::filesystem::path game_;
  std::ostringstream script_;
  bool windowFound_ = false;
};

}  // namespace sh::test
