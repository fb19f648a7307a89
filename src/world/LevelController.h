#pragma once
// Builds each board from four quadrant templates, dresses its cells and
// places the exit.

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

class GameController;
class SpawnController;
class Tile;

class LevelController : public Component {
 public:
  using Template = std::array<std::array<int, 5>, 5>;  // [row][column] cell codes

  // The nine quadrant templates, always in this order.
  static const std::vector<Template>& LevelParts();

  GameController* GC = nullptr;
  std::vector<Template> levelParts;
  SpawnController* spawnController = nullptr;
  SpriteRenderer* fakeWall = nullptr;
  SpriteRenderer* fakeWallTop = nullptr;
  SpriteRenderer* fakeWallLeft = nullptr;
  SpriteRenderer* fakeWallRight = nullptr;
  SpriteRenderer* fakeWallBottom = nullptr;
  ParticleEffect* dust = nullptr;
  Tile* exit = nullptr;
  std::string OdyseeMenuPrafab = "OdyseeMenu";

  // Cell codes of the templates.
  static constexpr int kFloor = 0;
  static constexpr int kWall = 1;
  static constexpr int kLava = 2;
  static constexpr int kSpikeWall = 3;
  static constexpr int kRune = 4;
  // The hero hangs this far above its cell until the entry leap.
  static constexpr int kEntryDropHeight = 3000;

  Routine CoSetup();
  void UpdateVisuals();
  Routine CoSpawnExit();

  // Spike walls lose the spikes that face walls; a four-sided one is never a hook wall.
  void SettleSpikeWalls();
  // The free floor cell farthest from the hero while it still hangs above the board.
  Tile* ChooseExitTile() const;
  // The reward chest of the last depth, on its exit.
  void PlaceChest(Tile* exitTile);

 private:
  Tile* PlaceTile(int x, int y);
  void MakeFloor(Tile* tile, const char* prefix);
  void MakeWall(Tile* tile, const char* prefix);
  void MakeHookWall(Tile* tile, const char* prefix);
  void PlaceWallCaps();
  bool IsWall(int x, int y) const;
};

}  // namespace sh
