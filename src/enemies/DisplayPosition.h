#pragma once
// Where the board shows a cell's tile or a resting unit. Enemy choices compare
// these raw numbers, so a floor tile and the unit on it are 26 apart, and a lava
// tile sits 35 below a floor tile.

#include "board/GameController.h"
#include "board/Tile.h"
#include "board/Unit.h"
#include "platform/engine/Geometry.h"

namespace sh {

inline Vec3 TileDisplayPosition(const Tile* tile) {
  Vec3 at = GameController::TilePosition(tile->x, tile->y);
  if (tile->type == Tile::Type::lava) at.y -= Tile::kLavaDrop;
  return at;
}

inline Vec3 UnitDisplayPosition(const Unit* unit) {
  return GameController::UnitPosition(unit->x, unit->y);
}

// Squared straight-line distance, in double so that the integral positions compare exactly.
inline double SquaredDisplayDistance(const Vec3& a, const Vec3& b) {
  double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
  double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
  double dz = static_cast<double>(a.z) - static_cast<double>(b.z);
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace sh
