// Geometry queries on the grid. They read the board and never change it.
#include <algorithm>
#include <cstdlib>

#include "board/GameController.h"
#include "board/SpikeWall.h"

namespace sh {

namespace {
// Right, left, up, down: the order every query lists its findings in.
constexpr int kDirX[4] = {1, -1, 0, 0};
// Paired with kDirX by index: entry 2 is (0, -1), which is up because y grows downwards on the
// grid.
constexpr int kDirY[4] = {0, 0, -1, 1};

template <class T>
bool Contains(const std::vector<T>& list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

// Distance in orthogonal steps: (1,1) to (3,4) gives 2 + 3 = 5, and a diagonal neighbour counts as
// 2, not 1.
int GameController::GetTileDistance(const Tile* a, const Tile* b) {
  return std::abs(b->x - a->x) + std::abs(b->y - a->y);
}

// The longer axis wins and a tie goes to the horizontal one. From (2,2) to (3,5), dx is 1 and dy
// is 3, so the answer is down; two equal cells give left.
Unit::MoveDir GameController::GetDirection(const Tile* a, const Tile* b) {
  int dx = b->x - a->x;
  int dy = b->y - a->y;
  if (std::abs(dy) > std::abs(dx)) return dy > 0 ? Unit::MoveDir::down : Unit::MoveDir::up;
  return dx > 0 ? Unit::MoveDir::right : Unit::MoveDir::left;
}

Tile* GameController::GetTile(const Unit* u) const { return TileAt(u->x, u->y); }

// The bounds check lets the ray and neighbour queries step past the edge and read nullptr as the
// end of the board.
Tile* GameController::TileAt(int x, int y) const { return InBounds(x, y) ? grid[x][y] : nullptr; }

std::vector<Tile*> GameController::GetFreeAdjacentTiles(
    const Tile* start, const std::vector<Tile::Type>& ignore) const {
  std::vector<Tile*> result;
  for (int d = 0; d < 4; ++d) {
    Tile* t = TileAt(start->x + kDirX[d], start->y + kDirY[d]);
    if (!t || Contains(ignore, t->type)) continue;
    // A tile the hero stands on still counts as free; one held by another unit does not.
    if (t->unit && t->unit->unitType != Unit::UnitType::player) continue;
    result.push_back(t);
  }
  return result;
}

std::vector<Tile*> GameController::GetTilesInLineOfSight(const Tile* start,
                                                         const std::vector<Tile::Type>& blocking,
                                                         const std::vector<Unit::UnitType>& ignored,
                                                         bool shouldMarkLastTileWithUnit,
                                                         bool shouldMarkShieldOnGround) const {
  std::vector<Tile*> result;
  for (int d = 0; d < 4; ++d) {
    // The step count needs no limit of its own: a ray that meets nothing ends when TileAt returns
    // nullptr.
    for (int step = 1;; ++step) {
      Tile* t = TileAt(start->x + kDirX[d] * step, start->y + kDirY[d] * step);
      if (!t || Contains(blocking, t->type)) break;
      const Unit* u = t->unit;
      // The hero and the ignored kinds are transparent: their tiles are listed and the ray goes on
      // behind them.
      bool stopping = u && u->unitType != Unit::UnitType::player && !Contains(ignored, u->unitType);
      if (!stopping) {
        result.push_back(t);
        continue;
      }
      if (!shouldMarkLastTileWithUnit && !shouldMarkShieldOnGround) break;
      result.push_back(t);
      if (shouldMarkLastTileWithUnit) break;
    }
  }
  return result;
}

std::vector<Tile*> GameController::GetTilesInLineOfSightWithTarget(
    const Tile* start, const std::vector<Tile::Type>& blocking,
    const std::vector<Unit::UnitType>& ignored) const {
  std::vector<Tile*> result;
  std::vector<Tile*> scratch;
  for (int d = 0; d < 4; ++d) {
    scratch.clear();
    // Tiles gathered on a ray reach the result only if the ray ends on a target, so a direction
    // with nothing to hit adds none.
    bool target = false;
    for (int step = 1;; ++step) {
      Tile* t = TileAt(start->x + kDirX[d] * step, start->y + kDirY[d] * step);
      if (!t) break;
      if (Contains(blocking, t->type)) {
        // A hook wall is a target only from two cells away or more, and only if its type is in the
        // blocking list, since other tiles never get here.
        if (t->isHookWall && GetTileDistance(start, t) >= 2) {
          bool spiked = false;
          if (const auto* spikes = t->node()->GetComponent<SpikeWall>()) {
            // The arguments run from the wall back to the start, which gives the face that looks
            // at the start. With start (2,5) and wall (2,2), dy is 3, so the answer is down and
            // the bottom spikes decide.
            switch (GetDirection(t, start)) {
              case Unit::MoveDir::up:
                spiked = spikes->hasSpikesTop;
                break;
              case Unit::MoveDir::down:
                spiked = spikes->hasSpikesBottom;
                break;
              case Unit::MoveDir::left:
                spiked = spikes->hasSpikesLeft;
                break;
              case Unit::MoveDir::right:
                spiked = spikes->hasSpikesRight;
                break;
            }
          }
          if (!spiked) {
            scratch.push_back(t);
            target = true;
          }
        }
        break;
      }
      const Unit* u = t->unit;
      // Unlike in GetTilesInLineOfSight, the hero ends the ray here too unless the caller lists
      // that kind as ignored.
      if (u && !Contains(ignored, u->unitType)) {
        bool shielded = u->unitType == Unit::UnitType::enemyWaller || u->canBlock;
        // A unit that can block is no target from the next cell, but it is one from two cells
        // away. Either way it ends the ray.
        if (!(shielded && GetTileDistance(start, t) == 1)) {
          scratch.push_back(t);
          target = true;
        }
        break;
      }
      scratch.push_back(t);
    }
    if (target) result.insert(result.end(), scratch.begin(), scratch.end());
  }
  return result;
}

std::vector<Tile*> GameController::GetLeapTiles(const Tile* start,
                                                const std::vector<Tile::Type>& ignore) const {
  const int x = start->x;
  const int y = start->y;
  // The ring two cells out without its four corners. From (4,4) it holds (4,2) and (5,2) but not
  // (6,2).
  const int cells[12][2] = {{x - 1, y - 2}, {x, y - 2},     {x + 1, y - 2}, {x - 1, y + 2},
                            {x, y + 2},     {x + 1, y + 2}, {x + 2, y - 1}, {x + 2, y},
                            {x + 2, y + 1}, {x - 2, y - 1}, {x - 2, y},     {x - 2, y + 1}};
  std::vector<Tile*> result;
  for (const auto& c : cells) {
    Tile* t = TileAt(c[0], c[1]);
    if (!t || Contains(ignore, t->type) || t->unit || t->isCracked) continue;
    result.push_back(t);
  }
  return result;
}

}  // namespace sh
