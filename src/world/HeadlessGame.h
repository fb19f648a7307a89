#pragma once
// A whole game without a window: engine, board scene and the run's settings.
// Used by the simulator, the benchmarks and the tests.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "world/GameScene.h"

namespace sh {

struct NewBoardOptions {
  std::string mode = "normal";
  uint64_t engineSeed = 1;
  std::string date;  // daily: "YYYY-MM-DD"
  int day = 1;       // odysee: the day ("odyseeLevel")
  int depth = 0;     // 0: the mode's first depth
};

// A daily run's engine seed when none was asked for: the day's (DailyEngineSeed), as the
// window and the score server use it. Other modes, and unreadable dates, are left alone.
void UseTheDaysEngineSeed(NewBoardOptions& options);

class HeadlessGame {
 public:
  HeadlessGame();
  ~HeadlessGame();

  // Builds a new board and runs it to the first hero turn; false with `error` set on bad options.
  bool StartNew(const NewBoardOptions& options, std::string& error);
  // What StartNew refuses before it touches anything: a mode, date, day or depth it cannot play.
  static bool CheckOptions(const NewBoardOptions& options, std::string& error);
  // Steps frames until the hero's turn waits for input; false if it never comes.
  bool RunToHeroTurn(int maxFrames = 6000);
  bool IsHeroTurn() const;
  // Leaves the current board for the next depth (as a cleared board does).
  bool AdvanceDepth();

  Engine& engine() { return *engine_; }
  GameScene& scene() { return scene_; }
  GameController& gc() { return *scene_.gc; }

 private:
  std::unique_ptr<Engine> engine_;
  GameScene scene_;
};

}  // namespace sh
