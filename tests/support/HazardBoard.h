#pragma once
// A hand-drawn board with the hazards drawn in as well, and the helpers the
// mechanics tests share: placing bombs and a flying shield, running until
// every unit is idle, and checking that nothing was left busy.
//
// Legend on top of ManualBoard's ('.' floor, '#' wall, 'G' hook wall, '~' lava):
//   '^' 'v' '<' '>'  floor with a rune pointing up, down, left, right
//   'c'              cracked floor
//   'T' 'B' 'L' 'R'  wall spiked on its top, bottom, left or right face

#include <string>
#include <string_view>
#include <vector>

#include "support/ManualBoard.h"

namespace sh::test {

class HazardBoard : public ManualBoard {
 public:
  explicit HazardBoard(const std::vector<std::string>& rows, std::string mode = "normal");

  // Spikes on the wall's faces, by the legend's letters ("TL": top and left).
  void AddSpikes(int x, int y, std::string_view faces);
  void AddRune(int x, int y, Tile::RuneDir dir);
  // A lit bomb with its fuse component, as a thrower leaves it.
  Unit* PlaceBomb(int x, int y, Unit* thrower = nullptr);
  Unit* PlaceBarrel(int x, int y);
  // The hero's shield in flight, busy, as a throw leaves it before it moves.
  Unit* PlaceFlyingShield(int x, int y);

  // Sets the unit busy and starts its movement, as every caller does.
  void Slide(Unit* unit, Unit::MoveDir dir, int power);
  // Runs until no unit is busy, then lets delayed effects (rune turns) play out.
  bool Settle(int maxFrames = 1200);

  // Spawned objects of a pooled prefab anywhere in the scene.
  int CountSpawned(std::string_view prefab);
  int CountEvents(BoardEvent::Kind kind);
  int CountAchievements(std::string_view name);
};

// No unit in play is still busy, and the board's links hold.
void ExpectSettled(GameController& gc);

}  // namespace sh::test
