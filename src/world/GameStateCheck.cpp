/*
 * Decides whether a saved board is consistent enough to rebuild, stopping at the first fault with
 * a message that names it. CheckGameState tests the parts in order of dependence: the three
 * records exist, the cell count fits, the counters are in range, then each cell by itself through
 * CheckCell. Ids, heroes and exits are gathered during the cell loop and judged after it, as they
 * concern the whole board. Nothing is changed except `error`, and the rebuild relies on these
 * rules when it indexes the grid and casts the kinds.
 */
#include "world/GameStateCheck.h"

#include <limits>
#include <set>

#include "board/GameController.h"
#include "board/Tile.h"
#include "board/Unit.h"

namespace sh {

namespace {
constexpr int kCells = GameController::gridWidth * GameController::gridHeight;
constexpr int32_t kMaxHealth = 99;
constexpr int32_t kMaxDepth = 99;
constexpr int32_t kMaxBombTimer = 2;
// Ids the rest of a run may still hand out (every later board, thrown shield and bomb); a
// counter closer than this to the largest id would overflow.
constexpr int32_t kIdRoom = 1 << 20;

// Always returns false, so a check can set its message and leave in one statement.
bool Fail(std::string& error, std::string what) {
  error = std::move(what);
  return false;
}

std::string Cell(const TileData& t) {
  return "cell " + std::to_string(t.x) + "/" + std::to_string(t.y);
}

bool CheckCell(const TileData& t, std::string& error) {
  using Type = Tile::Type;
  // Tested as a plain number before the cast below, so that the later code only meets named cell
  // types. The range relies on floor being the first and lava the last of them.
  if (t.tileType < static_cast<int32_t>(Type::floor) ||
      t.tileType > static_cast<int32_t>(Type::lava))
    return Fail(error, Cell(t) + ": unknown cell type " + std::to_string(t.tileType));
  const auto type = static_cast<Type>(t.tileType);
  const bool spikes = t.hasSpikesLeft || t.hasSpikesRight || t.hasSpikesBottom || t.hasSpikesTop;
  if (type != Type::wall && (t.isSpikeWall || t.isHookWall || spikes))
    return Fail(error, Cell(t) + ": wall flags on a cell that is no wall");
  // The reverse is allowed: a spike wall may have no spikes on any side.
  if (spikes && !t.isSpikeWall) return Fail(error, Cell(t) + ": spikes on a wall without spikes");
  if (type != Type::floor && (t.hasRune || t.isCracked))
    return Fail(error, Cell(t) + ": floor flags on a cell that is no floor");
  // A cracked exit can have turned to lava under its flag.
  if (type == Type::wall && t.isExit) return Fail(error, Cell(t) + ": an exit inside a wall");
  if (t.hasRune && (t.runeDir < 0 || t.runeDir > static_cast<int32_t>(Tile::RuneDir::right)))
    return Fail(error, Cell(t) + ": unknown rune direction " + std::to_string(t.runeDir));
  // The unit fields of a cell without a unit are not looked at, so they may hold anything.
  if (!t.hasUnit) return true;
  if (t.unitType < 0 || t.unitType > static_cast<int32_t>(Unit::UnitType::barell))
    return Fail(error, Cell(t) + ": unknown unit kind " + std::to_string(t.unitType));
  if (type == Type::wall) return Fail(error, Cell(t) + ": a unit inside a wall");
  if (t.stunTimer < 0) return Fail(error, Cell(t) + ": negative stun timer");
  // The timer matters for bombs only; 0, 1 and 2 pass.
  if (static_cast<Unit::UnitType>(t.unitType) == Unit::UnitType::bomb &&
      (t.bombUnitTimer < 0 || t.bombUnitTimer > kMaxBombTimer))
    return Fail(error, Cell(t) + ": bomb timer " + std::to_string(t.bombUnitTimer));
  return true;
}

bool CheckCounters(const GameData& d, std::string& error) {
  // A hero at 0 health is refused, so a lost run cannot be resumed.
  if (d.playerHealth < 1 || d.playerHealth > kMaxHealth)
    return Fail(error, "hero health " + std::to_string(d.playerHealth));
  if (d.maxDepth < 1 || d.maxDepth > kMaxDepth || d.depth < 1 || d.depth > d.maxDepth)
    return Fail(error, "depth " + std::to_string(d.depth) + " of " + std::to_string(d.maxDepth));
  if (d.chainedKills < 0 || d.killChain < 0 || d.maxChainedKill < 0)
    return Fail(error, "negative kill chain");
  if (d.odyseeDay < 0 || d.odyseeHealth < 0 || d.odyseeGoal < 0)
    return Fail(error, "negative odyssee day, hearts or goal");
  // The largest counter let through is 2147483647 - 1048576 = 2146435071. The low end needs no
  // test here, because the last check wants every board id to be at least 0 and below the counter.
  if (d.ID > std::numeric_limits<int32_t>::max() - kIdRoom)
    return Fail(error, "id counter " + std::to_string(d.ID) + " leaves no room for new ids");
  return true;
}
}  // namespace

bool CheckGameState(const GameState& state, std::string& error) {
  // The records are optional, so this has to come before the first dereference.
  if (!state.gameData || !state.playerData || !state.tiles) return Fail(error, "no saved board");
  const std::vector<TileData>& tiles = *state.tiles;
  if (tiles.size() != kCells)
    return Fail(error,
                std::to_string(tiles.size()) + " cells instead of " + std::to_string(kCells));
  if (!CheckCounters(*state.gameData, error)) return false;

  std::set<int32_t> ids;
  int heroes = 0;
  int exits = 0;
  for (int i = 0; i < kCells; ++i) {
    const TileData& t = tiles[static_cast<size_t>(i)];
    // Cells are stored row by row: entry 0 is 0/0, entry 1 is 1/0 and entry gridWidth is 0/1.
    // Holding each entry to its place also proves that all coordinates lie on the grid and that
    // none appears twice.
    if (t.x != i % GameController::gridWidth || t.y != i / GameController::gridWidth)
      return Fail(error, "entry " + std::to_string(i) + " holds " + Cell(t));
    if (!CheckCell(t, error)) return false;
    // Cells and units share one set, so a unit may not carry the id of a cell either.
    if (!ids.insert(t.ID).second)
      return Fail(error, Cell(t) + ": id " + std::to_string(t.ID) + " used twice");
    exits += t.isExit ? 1 : 0;
    if (!t.hasUnit) continue;
    if (!ids.insert(t.unitID).second)
      return Fail(error, Cell(t) + ": unit id " + std::to_string(t.unitID) + " used twice");
    heroes += static_cast<Unit::UnitType>(t.unitType) == Unit::UnitType::player ? 1 : 0;
  }
  // Exactly one hero is required, while a board without an exit is accepted.
  if (heroes != 1) return Fail(error, std::to_string(heroes) + " heroes on the board");
  if (exits > 1) return Fail(error, std::to_string(exits) + " exits on the board");
  // The set is sorted, so its first and last entries are the smallest and largest id. An id equal
  // to the counter is refused too, since the counter is the next one to be given out.
  if (*ids.begin() < 0 || *ids.rbegin() >= state.gameData->ID)
    return Fail(error, "board ids outside 0.." + std::to_string(state.gameData->ID - 1));
  return true;
}

}  // namespace sh
