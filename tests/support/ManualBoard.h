#pragma once
// A hand-drawn board for rule tests: the real scene and controllers, with the
// cells and units placed by the test instead of the level builder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "world/BoardInput.h"
#include "world/GameScene.h"

namespace sh::test {

class ManualBoard {
 public:
  // Rows top to bottom: '.' floor, '#' wall, 'G' hook wall, '~' lava. Missing cells are floor.
  explicit ManualBoard(const std::vector<std::string>& rows = {}, std::string mode = "normal");
  ~ManualBoard();

  Engine& engine() { return *engine_; }
  GameController& gc() { return *scene_.gc; }
  GameScene& scene() { return scene_; }
  // The player's hands on this board, the window's own input path.
  BoardInput input() { return BoardInput(*engine_->sceneRoot, scene_); }

  Tile* At(int x, int y) { return gc().grid[x][y]; }
  // Places the hero / an enemy of `kind` with the components a spawned one gets.
  Unit* PlaceHero(int x, int y);
  Unit* PlaceEnemy(Unit::UnitType kind, int x, int y);
  // A unit with only the common components (shield, bomb, barrel).
  Unit* PlacePiece(Unit::UnitType kind, int x, int y);

  // Starts the turn loop as the exit drop does, and runs to the hero's turn.
  bool StartTurns();
  bool RunToHeroTurn(int maxFrames = 3000);
  bool IsHeroTurn();
  // Ends the hero's turn as a finished action does.
  void EndHeroTurn() { gc().player->isBusy(false); }

 private:
  std::unique_ptr<Engine> engine_;
  GameScene scene_;
};

// Every unit in play stands on exactly one cell and every cell holds at most one unit.
void ExpectBoardInvariant(GameController& gc);

}  // namespace sh::test
