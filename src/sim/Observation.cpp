/*
 * Turns a live board into numbers for an agent: one pass over the grid fills the tile planes, one
 * over the units fills theirs, then come the danger cells and the row of stats. The plane numbers
 * must agree with the channel names in the header, and the stats with the stat names. Dead and
 * dying units are left out.
 */
#include "sim/Observation.h"

#include <algorithm>
#include <cstring>

#include "board/Bomb.h"
#include "board/GameController.h"
#include "board/SpikeWall.h"

namespace sh {

namespace {

using UT = Unit::UnitType;

// The order must match kBoardChannels name for name; the assert below compares only the count. The
// jumps leave room for groups: runes take 6 to 9, spikes 10 to 13, and the twelve unit kinds 17 to
// 28, so kStunned is 29.
enum Plane : int {
  kFloor,
  kWall,
  kLava,
  kExit,
  kCracked,
  kHookWall,
  kRuneUp,
  kSpikesTop = kRuneUp + 4,
  kHero = kSpikesTop + 4,
  kShield,
  kBombTimer,
  kFirstEnemy,
  kStunned = kFirstEnemy + 12,
  kFlying,
  kBlocking,
  kLeaperCracks,
  kDanger,
};
static_assert(kDanger + 1 == Observation::kChannels);

// The plane of a unit's kind; -1 for kinds drawn elsewhere.
int KindPlane(UT type) {
  switch (type) {
    case UT::player:
      return kHero;
    case UT::shield:
      return kShield;
    case UT::bomb:
      return -1;  // its timer is the plane
    case UT::enemyMelee:
    case UT::enemyArcher:
    case UT::enemyRam:
    case UT::enemyBomb:
    case UT::enemyFlying:
    case UT::enemyHook:
    case UT::enemyBlocker:
    case UT::enemyMimic:
      // Relies on these UnitType values being consecutive and in channel order: enemyMelee gives
      // 17, enemyMimic 24. The second run starts at 17 + 8 = 25 with enemyLeaper.
      return kFirstEnemy + static_cast<int>(type) - static_cast<int>(UT::enemyMelee);
    case UT::enemyLeaper:
    case UT::enemyWaller:
    case UT::enemyObstructor:
    case UT::barell:
      return kFirstEnemy + 8 + static_cast<int>(type) - static_cast<int>(UT::enemyLeaper);
  }
  return -1;
}

bool InPlay(const Unit* u) { return u && !u->isDead && !u->isDying; }

}  // namespace

void Observation::Fill(const GameController& gc, uint8_t* board, int32_t* stats) {
  std::memset(board, 0, static_cast<size_t>(kChannels) * kCells);
  auto at = [board](int plane, int x, int y) -> uint8_t& {
    // Rows come before columns, unlike grid[x][y]: the exit plane at x 2, y 5 is byte 3 * 100 + 5
    // * 10 + 2 = 352.
    return board[plane * kCells + y * kWidth + x];
  };
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      const Tile* t = gc.grid[x][y];
      if (!t) continue;
      // The tile type is used as the plane number, so Tile::Type must run floor, wall, lava, exit.
      at(kFloor + static_cast<int>(t->type), x, y) = 1;
      at(kCracked, x, y) = t->isCracked;
      at(kHookWall, x, y) = t->isHookWall;
      if (t->hasRune) at(kRuneUp + static_cast<int>(t->runeDir), x, y) = 1;
      if (t->type == Tile::Type::wall && t->isSpikeWall)
        if (const auto* spikes = t->node()->GetComponent<SpikeWall>()) {
          at(kSpikesTop, x, y) = spikes->hasSpikesTop;
          at(kSpikesTop + 1, x, y) = spikes->hasSpikesBottom;
          at(kSpikesTop + 2, x, y) = spikes->hasSpikesLeft;
          at(kSpikesTop + 3, x, y) = spikes->hasSpikesRight;
        }
    }
  int enemies = 0;
  for (const Unit* u : gc.units) {
    // The bounds check keeps a unit standing off the grid from writing outside the buffer.
    if (!InPlay(u) || !GameController::InBounds(u->x, u->y)) continue;
    if (u->unitType == UT::bomb) {
      const Bomb* bomb = u->node()->GetComponent<Bomb>();
      // A count rather than a flag: a timer of 12 is written as 9, a negative one as 0.
      at(kBombTimer, u->x, u->y) =
          static_cast<uint8_t>(std::clamp(bomb ? bomb->bombTimer : 0, 0, 9));
    } else if (int plane = KindPlane(u->unitType); plane >= 0) {
      at(plane, u->x, u->y) = 1;
    }
    enemies += u->isEnemy ? 1 : 0;
    at(kStunned, u->x, u->y) = u->isStunned;
    at(kFlying, u->x, u->y) = u->isFlying;
    at(kBlocking, u->x, u->y) = u->canBlock && !u->isStunned;
    at(kLeaperCracks, u->x, u->y) = u->canCrackAfterLeap;
  }
  std::array<bool, kCells> danger;
  gc.DangerCells(danger);
  for (int i = 0; i < kCells; ++i) board[kDanger * kCells + i] = danger[static_cast<size_t>(i)];

  const Unit* hero = InPlay(gc.player) ? gc.player : nullptr;
  const bool expert = gc.IsMode("expert");
  // Follows the order of kStats. A value left out would shift those after it and leave the last at
  // 0 without a compile error.
  const int32_t values[kStatCount] = {
      gc.playerHealth,
      gc.killChain,
      gc.chainedKills,
      gc.maxChainedKill,
      expert ? gc.depth - 6 : gc.depth,
      expert ? gc.maxDepth - 6 : gc.maxDepth,
      gc.canLeapStun,
      hero && hero->hasShield,
      hero && hero->isDashing,
      enemies,
      gc.odyseeData ? gc.odyseeData->goal : 0,
      gc.odyseeData ? gc.odyseeData->day : 0,
  };
  std::copy(values, values + kStatCount, stats);
}

}  // namespace sh
