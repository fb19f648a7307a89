// The enemies' step choice: which rule a kind follows, the path search over the
// board as the moving unit sees it, and the greedy and random fallbacks.
#include "board/GameController.h"
#include "enemies/AI.h"
#include "enemies/DisplayPosition.h"
#include "enemies/MySolver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sh {

namespace {
// Right, left, up, down: the order free neighbours are listed in.
constexpr int32_t kDirX[4] = {1, -1, 0, 0};
constexpr int32_t kDirY[4] = {0, 0, -1, 1};

enum class MoveRule { path, archer, ram, hook, bomb, obstructor };

// Gives a mimic the movement that suits the ability it shows. Teleport shares the archer's
// line-up, just as RuleForKind has the flyer share it.
MoveRule RuleForAbility(Unit::AbilityType ability) {
  switch (ability) {
    case Unit::AbilityType::ranged:
    case Unit::AbilityType::teleport:
      return MoveRule::archer;
    case Unit::AbilityType::push:
      return MoveRule::ram;
    case Unit::AbilityType::hook:
      return MoveRule::hook;
    case Unit::AbilityType::bomb:
      return MoveRule::bomb;
    case Unit::AbilityType::meele:
    case Unit::AbilityType::shield:
      break;
  }
  return MoveRule::path;
}

// Kinds without a case of their own, such as melee, blocker and waller, end up with a plain path
// toward the target.
MoveRule RuleForKind(Unit::UnitType kind, Unit::AbilityType mimicAbility) {
  switch (kind) {
    case Unit::UnitType::enemyArcher:
    case Unit::UnitType::enemyFlying:
      return MoveRule::archer;
    case Unit::UnitType::enemyRam:
      return MoveRule::ram;
    case Unit::UnitType::enemyHook:
      return MoveRule::hook;
    case Unit::UnitType::enemyBomb:
      return MoveRule::bomb;
    case Unit::UnitType::enemyObstructor:
      return MoveRule::obstructor;
    case Unit::UnitType::enemyMimic:
      return RuleForAbility(mimicAbility);
    default:
      break;
  }
  return MoveRule::path;
}
}  // namespace

// Turns the unit's rule into one cell for this move. CoMoveTo takes the answer as its destination,
// so staying put is expressed by returning the unit's own cell.
Location AI::GetSmartMoveLocation(Unit* target) const {
  if (!target) {
    Log::Warning("{0} has nothing to move toward and stays", unit->node()->name);
    return Here();
  }
  switch (RuleForKind(unit->unitType, nextAbilityType)) {
    case MoveRule::archer:
      return GetArcherMoveLocation(target);
    case MoveRule::ram:
      return GetRamMoveLocation(target);
    case MoveRule::hook:
      return GetHookMoveLocation(target);
    case MoveRule::obstructor:
      return GetObstructorMoveLocation(target);
    case MoveRule::bomb: {
      if (unit->canThrowBomb) return GetBombMoveLocation(target);
      // Backing away needs the bomb still on the board; without it the gator heads for a
      // throwing spot again rather than fleeing a cell that may hold something else by now.
      const Unit* bomb = unit->bombThrown;
      const Tile* at = bomb ? gc->TileAt(bomb->x, bomb->y) : nullptr;
      // The cell must point back to the bomb: pieces come from a pool, so the pointer by itself
      // does not show that the thrown bomb still lies there.
      bool live = bomb && !bomb->isDead && at && at->unit == bomb;
      return live ? MoveAwayFrom(bomb) : GetBombMoveLocation(target);
    }
    case MoveRule::path:
      break;
  }
  return GetPathToUnit(target);
}

// Judges terrain only; callers check for units themselves. Null counts as impassable, so a TileAt
// result can be passed in directly, and the `&&` after this call keeps a null tile from being
// dereferenced.
bool AI::IsPassable(const Tile* tile) const {
  if (!tile) return false;
  return tile->type == Tile::Type::floor || (tile->type == Tile::Type::lava && unit->isFlying);
}

std::vector<const Tile*> AI::GetFreeNeighbours() const {
  std::vector<const Tile*> free;
  for (int d = 0; d < 4; ++d) {
    const Tile* t = gc->TileAt(unit->x + kDirX[d], unit->y + kDirY[d]);
    if (IsPassable(t) && !t->unit) free.push_back(t);
  }
  return free;
}

// Rebuilds the wall map from the board on each call, so units that moved since the last search
// count where they stand now. Lava is open to a flyer and a wall to a walker; a cell held by a
// unit other than the hero is a wall to both.
std::vector<Location> AI::FindPath(Location end) const {
  static_assert(GameController::gridWidth * GameController::gridHeight <= MySolver::kMaxCells);
  MySolver solver(GameController::gridWidth, GameController::gridHeight);
  for (int32_t x = 0; x < GameController::gridWidth; ++x)
    for (int32_t y = 0; y < GameController::gridHeight; ++y) {
      const Tile* t = gc->grid[x][y];
      // The hero's cell stays open so that a path can end on it.
      bool open = IsPassable(t) && (!t->unit || t->unit == gc->player);
      solver.SetWall(x, y, !open);
    }
  return solver.Search(Here(), end);
}

// Reduces a whole path to its next step. Entry 0 is the unit's own cell and entry 1 the step: for
// the path 2/3, 3/3, 4/3 the answer is 3/3 if no unit holds it. With the hero on 3/3 the path ends
// there, that cell is taken, and a random free neighbour is chosen instead.
Location AI::GetPathTo(Location end, bool greedyWithoutPath, const Unit* target) const {
  std::vector<Location> path = FindPath(end);
  // Without a route a unit target is still approached greedily, while a tile target, which comes
  // with a null `target`, gets a random step.
  if (path.empty()) return greedyWithoutPath ? GetNextTileToMoveTo(target) : GetRandomDirection();
  if (path.size() >= 2) {
    const Tile* second = gc->TileAt(path[1].x, path[1].y);
    if (second && !second->unit) return path[1];
  }
  // Already there, or the next cell is taken (often by the target itself).
  return GetRandomDirection();
}

Location AI::GetPathToUnit(Unit* target) const {
  if (!target) return Here();
  return GetPathTo(Location{target->x, target->y}, true, target);
}

Location AI::GetPathToTile(const Tile* targetTile) const {
  if (!targetTile) return GetRandomDirection();
  return GetPathTo(Location{targetTile->x, targetTile->y}, false, nullptr);
}

// Looks one cell ahead and takes no account of walls beyond it. The unit's own cell is not
// compared, so it steps even if every free neighbour is farther from the target than where it
// stands.
Location AI::GetNextTileToMoveTo(const Unit* target) const {
  std::vector<const Tile*> free = GetFreeNeighbours();
  if (free.empty() || !target) return Here();
  const Vec3 goal = UnitDisplayPosition(target);
  const Tile* best = free.front();
  double bestDistance = SquaredDisplayDistance(TileDisplayPosition(best), goal);
  for (const Tile* t : free) {
    double d = SquaredDisplayDistance(TileDisplayPosition(t), goal);
    // The strict comparison keeps the earlier of equals: squared distances of 100, 64 and 64 for
    // right, left and up pick left.
    if (d < bestDistance) {
      best = t;
      bestDistance = d;
    }
  }
  return Location{best->x, best->y};
}

// The counterpart of GetNextTileToMoveTo, keeping the largest distance. With a single free
// neighbour the unit goes there, even if that brings it closer to the threat.
Location AI::MoveAwayFrom(const Unit* target) const {
  std::vector<const Tile*> free = GetFreeNeighbours();
  if (free.empty() || !target) return Here();
  const Vec3 threat = UnitDisplayPosition(target);
  const Tile* best = free.front();
  double bestDistance = SquaredDisplayDistance(TileDisplayPosition(best), threat);
  for (const Tile* t : free) {
    double d = SquaredDisplayDistance(TileDisplayPosition(t), threat);
    if (d > bestDistance) {
      best = t;
      bestDistance = d;
    }
  }
  return Location{best->x, best->y};
}

Location AI::GetRandomDirection() const {
  std::vector<const Tile*> free = GetFreeNeighbours();
  if (free.empty()) return Here();
  // The number indexes the list directly, which relies on Range leaving out its upper bound; the
  // check above ensures there is at least one value to draw.
  int index = Engine::Instance().random.Range(0, static_cast<int>(free.size()));
  return Location{free[static_cast<size_t>(index)]->x, free[static_cast<size_t>(index)]->y};
}

}  // namespace sh
