// Where the line attackers and the gator want to stand: a cell in line with the
// target that their attack would reach, or a cell within throwing range of it.
#include <algorithm>

#include "board/GameController.h"
#include "enemies/AI.h"
#include "enemies/DisplayPosition.h"

namespace sh {

namespace {
// Right, left, up, down: the order lines and target cells are collected in.
constexpr int32_t kDirX[4] = {1, -1, 0, 0};
constexpr int32_t kDirY[4] = {0, 0, -1, 1};

// Nearest by Manhattan distance from `from`; equals keep the order they were found in.
const Tile* Nearest(std::vector<const Tile*> cells, const Tile* from) {
  std::stable_sort(cells.begin(), cells.end(), [from](const Tile* a, const Tile* b) {
    return GameController::GetTileDistance(from, a) < GameController::GetTileDistance(from, b);
  });
  return cells.front();
}
}  // namespace

bool AI::StopsLine(const Tile* tile, LineRule rule) const {
  if (tile->type == Tile::Type::wall) return true;
  const bool lava = tile->type == Tile::Type::lava;
  const Unit* other = tile->unit && tile->unit != unit ? tile->unit : nullptr;
  switch (rule) {
    case LineRule::archer:
      // Arrows fly over the lying shield and bombs.
      return other && other->unitType != Unit::UnitType::shield &&
             other->unitType != Unit::UnitType::bomb;
    case LineRule::ram:
      return lava;
    case LineRule::hook:
      return other != nullptr;
    case LineRule::obstructor:
      return lava || other != nullptr;
  }
  return true;
}

Location AI::GetLineUpMoveLocation(Unit* target, LineRule rule) const {
  const Tile* here = gc->GetTile(unit);
  if (!target || !here) return Here();
  std::vector<const Tile*> candidates;
  for (int d = 0; d < 4; ++d) {
    for (int k = 1;; ++k) {
      const Tile* t = gc->TileAt(target->x + kDirX[d] * k, target->y + kDirY[d] * k);
      if (!t || StopsLine(t, rule)) break;
      if (!t->unit) candidates.push_back(t);
    }
  }
  if (candidates.empty()) return GetPathToUnit(target);
  return GetPathToTile(Nearest(std::move(candidates), here));
}

Location AI::GetArcherMoveLocation(Unit* target) const {
  return GetLineUpMoveLocation(target, LineRule::archer);
}

Location AI::GetRamMoveLocation(Unit* target) const {
  return GetLineUpMoveLocation(target, LineRule::ram);
}

Location AI::GetHookMoveLocation(Unit* target) const {
  return GetLineUpMoveLocation(target, LineRule::hook);
}

Location AI::GetObstructorMoveLocation(Unit* target) const {
  return GetLineUpMoveLocation(target, LineRule::obstructor);
}

Location AI::GetBombMoveLocation(Unit* target) const {
  const Tile* here = gc->GetTile(unit);
  if (!target || !here) return Here();
  std::vector<const Tile*> landing;
  for (int d = 0; d < 4; ++d) {
    const Tile* t = gc->TileAt(target->x + kDirX[d], target->y + kDirY[d]);
    if (t && t->type == Tile::Type::floor && !t->unit) landing.push_back(t);
  }
  if (landing.empty()) return GetPathToUnit(target);

  const double range = kBombThrowRange * kBombThrowRange;
  std::vector<const Tile*> standing;
  for (int32_t y = 0; y < GameController::gridHeight; ++y)
    for (int32_t x = 0; x < GameController::gridWidth; ++x) {
      const Tile* t = gc->grid[x][y];
      if (!t || t->type != Tile::Type::floor || (t->unit && t->unit != unit)) continue;
      Vec3 from = TileDisplayPosition(t);
      from.z = 0;
      bool inRange = std::any_of(landing.begin(), landing.end(), [&from, range](const Tile* l) {
        Vec3 to = TileDisplayPosition(l);
        to.z = 0;
        return SquaredDisplayDistance(from, to) <= range;
      });
      if (inRange) standing.push_back(t);
    }
  if (standing.empty()) return GetPathToUnit(target);
  return GetPathToTile(Nearest(std::move(standing), here));
}

}  // namespace sh
