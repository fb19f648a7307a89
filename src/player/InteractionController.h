#pragma once
// Turns taps on highlighted cells into the hero's actions: marks what the
// chosen action reaches and remembers how a tapped cell becomes a direction
// and a power.

#include <optional>
#include <utility>
#include <vector>

#include "board/Tile.h"
#include "platform/engine/Node.h"

namespace sh {

class GameController;
class Unit;

class InteractionController : public Component {
 public:
  // Where a hooked unit ends up when this cell is tapped.
  struct HookLanding {
    Tile* target = nullptr;  // the far end of the hook line
    int pullPower = 0;
  };

  GameController* GC = nullptr;
  // Cells offered by the last hook targeting, in query order.
  std::vector<Tile*> hookTargetTiles;
  // Cells a bashed or thrown-at unit can land on, with the power that lands it there.
  std::vector<std::pair<Tile*, int>> pushLandingTiles;
  // Cells a hooked unit can be pulled to.
  std::vector<std::pair<Tile*, HookLanding>> hookLandingTiles;

  // `active` false only takes the highlights away.
  void ToggleLeapPositions(bool active);
  // The argument is not read: choosing an action always marks its cells.
  void ToggleBashPositions(bool isActive);
  void ToggleHookPositions(bool isActive);
  void ToggleThrowPositions(bool isActive);
  void ToggleDashPositions(bool isActive);
  // Takes every highlight off the board.
  void ClearHighlights();

  // The one entry for the player's taps: `tapped` is the object under the finger,
  // a button or a cell. Returns true when the tap pressed a button or started an action.
  bool OnTap(Node* tapped);

  std::optional<int> PushLandingPower(const Tile* tile) const;
  std::optional<HookLanding> HookLandingAt(const Tile* tile) const;

 private:
  void AddPushLandingTiles(const std::vector<Tile*>& lineTiles);
  void AddHookLandingTiles();
  void Mark(Tile* tile);
  bool InHookTargets(const Tile* tile) const;

  bool OnLeapTap(Tile* tapped);
  bool OnBashTap(Tile* tapped);
  bool OnHookTap(Tile* tapped);
  bool OnThrowTap(Tile* tapped);
  bool OnDashTap(Tile* tapped);
  // The tapped cell's landing power, else its distance when it is empty, else 99.
  int PushPower(const Tile* tapped) const;
  // Back to no chosen action, shown on the action bar.
  void ResetActionBar();
  // Faces the hero left or right towards `target`; up and down keep its facing.
  void FaceHeroTowards(const Tile* target);
  Tile* HeroTile() const;
};

}  // namespace sh
