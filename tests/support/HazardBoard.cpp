/*
 * Builds a board with hazards in two passes over the same drawing: the base class first lays plain
 * walls and floor from a simplified copy, then the constructor reads the original rows again and
 * fits spikes, runes and cracks onto the finished tiles. The placing helpers extend ManualBoard's
 * PlacePiece with the state each object needs. Slide starts a movement, Settle runs the engine
 * until the units are idle, and the counting helpers then read the scene tree and the event list.
 */
#include "support/HazardBoard.h"

#include <algorithm>

#include "board/Bomb.h"
#include "board/MoveUnit.h"
#include "board/RuneTile.h"
#include "board/SpikeWall.h"

namespace sh::test {

namespace {
// Turns hazard letters into the ground beneath them, so "T.^~" becomes "#..~". Other characters
// pass through for ManualBoard to read.
std::vector<std::string> BaseRows(const std::vector<std::string>& rows) {
  std::vector<std::string> base = rows;
  for (std::string& row : base)
    for (char& c : row) {
      if (c == 'T' || c == 'B' || c == 'L' || c == 'R')
        c = '#';
      else if (c == '^' || c == 'v' || c == '<' || c == '>' || c == 'c')
        c = '.';
    }
  return base;
}

// Walks the whole subtree and adds to `count`, so the caller starts it at zero. The pool check
// leaves out nodes that bear the name but are not spawned at the moment.
void CountNamed(Node* node, std::string_view name, const ObjectPool& pool, int& count) {
  if (node->name == name && pool.IsSpawned(node)) ++count;
  for (const auto& child : node->Children()) CountNamed(child.get(), name, pool, count);
}
}  // namespace

HazardBoard::HazardBoard(const std::vector<std::string>& rows, std::string mode)
    : ManualBoard(BaseRows(rows), std::move(mode)) {
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()) && x < GameController::gridWidth; ++x) {
      switch (rows[y][x]) {
        case 'T':
        case 'B':
        case 'L':
        case 'R':
          AddSpikes(x, y, std::string_view(&rows[y][x], 1));
          break;
        case '^':
          AddRune(x, y, Tile::RuneDir::up);
          break;
        case 'v':
          AddRune(x, y, Tile::RuneDir::down);
          break;
        case '<':
          AddRune(x, y, Tile::RuneDir::left);
          break;
        case '>':
          AddRune(x, y, Tile::RuneDir::right);
          break;
        case 'c':
          At(x, y)->Crack();
          break;
        default:
          break;
      }
    }
}

void HazardBoard::AddSpikes(int x, int y, std::string_view faces) {
  Tile* t = At(x, y);
  auto* spikes = t->node()->GetComponent<SpikeWall>();
  // An existing component is reused, so a second call adds faces to a wall and leaves the earlier
  // ones in place.
  if (!spikes) {
    spikes = t->node()->AddComponent<SpikeWall>();
    spikes->tile = t;
    spikes->setupDone = true;
  }
  for (char f : faces) {
    // Flag and sprite are switched on together, so what the rules see matches what is drawn.
    if (f == 'T') spikes->hasSpikesTop = t->spikeSpriteTop->enabled = true;
    if (f == 'B') spikes->hasSpikesBottom = t->spikeSpriteBottom->enabled = true;
    if (f == 'L') spikes->hasSpikesLeft = t->spikeSpriteLeft->enabled = true;
    if (f == 'R') spikes->hasSpikesRight = t->spikeSpriteRight->enabled = true;
  }
  t->isSpikeWall = true;
}

// Adds a new component on each call, unlike AddSpikes, so call it once per tile.
void HazardBoard::AddRune(int x, int y, Tile::RuneDir dir) {
  Tile* t = At(x, y);
  auto* rune = t->node()->AddComponent<RuneTile>();
  rune->tile = t;
  t->hasRune = true;
  t->runeSprite->enabled = true;
  rune->SetRuneDirection(dir);
  rune->setupDone = true;
}

Unit* HazardBoard::PlaceBomb(int x, int y, Unit* thrower) {
  Unit* u = PlacePiece(Unit::UnitType::bomb, x, y);
  u->sprite->spriteName = "bomb0";
  auto* fuse = u->node()->AddComponent<Bomb>();
  fuse->unit = u;
  fuse->gc = &gc();
  fuse->thrownByUnit = thrower;
  // Bomb and thrower point at each other, and the thrower may not throw again while this bomb is
  // out. Without a thrower the bomb belongs to nobody.
  if (thrower) {
    thrower->bombThrown = u;
    thrower->canThrowBomb = false;
  }
  return u;
}

Unit* HazardBoard::PlaceBarrel(int x, int y) {
  Unit* u = PlacePiece(Unit::UnitType::barell, x, y);
  u->sprite->spriteName = "barell";
  return u;
}

Unit* HazardBoard::PlaceFlyingShield(int x, int y) {
  Unit* u = PlacePiece(Unit::UnitType::shield, x, y);
  u->sprite->spriteName = "shieldFlying";
  u->isFlying = true;
  // The shield cannot be in hand and in the air at once. Place the hero first: PlaceHero sets
  // hasShield, so a later call would give the shield back.
  if (gc().player) gc().player->hasShield = false;
  return u;
}

void HazardBoard::Slide(Unit* unit, Unit::MoveDir dir, int power) {
  // Busy comes first, so Settle cannot take the unit for idle before its movement has begun.
  unit->isBusy(true);
  unit->moveUnit->Move(dir, power, 99);
}

bool HazardBoard::Settle(int maxFrames) {
  GameController& board = gc();
  auto idle = [&board] {
    return std::none_of(board.units.begin(), board.units.end(),
                        [](const Unit* u) { return u->isBusy(); });
  };
  bool settled = engine().RunUntil(idle, maxFrames);
  // The extra frames can set a unit moving again, so idleness is tested once more and the result
  // is true only if both checks pass.
  engine().RunFrames(40);
  return settled && idle();
}

int HazardBoard::CountSpawned(std::string_view prefab) {
  int count = 0;
  CountNamed(engine().sceneRoot.get(), prefab, engine().pool, count);
  return count;
}

int HazardBoard::CountEvents(BoardEvent::Kind kind) {
  const auto& events = gc().events;
  return static_cast<int>(std::count_if(events.begin(), events.end(),
                                        [kind](const BoardEvent& e) { return e.kind == kind; }));
}

// Repeats are counted separately, so a test can tell an achievement reported twice from one
// reported once.
int HazardBoard::CountAchievements(std::string_view name) {
  const auto& events = gc().events;
  return static_cast<int>(std::count_if(events.begin(), events.end(), [name](const BoardEvent& e) {
    return e.kind == BoardEvent::Kind::achievement && e.text == name;
  }));
}

void ExpectSettled(GameController& gc) {
  // EXPECT rather than ASSERT, so each unit left busy is listed and the link check still runs.
  for (const Unit* u : gc.units) EXPECT_FALSE(u->isBusy()) << u->node()->name << " was left busy";
  ExpectBoardInvariant(gc);
}

}  // namespace sh::test
