#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "enemies/AI.h"
#include "support/ManualBoard.h"

namespace sh {
namespace {

using test::ManualBoard;
using UT = Unit::UnitType;
using AT = Unit::AbilityType;

AI* Ai(Unit* u) { return u->node()->GetComponent<AI>(); }

std::string Show(Location c) { return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")"; }

struct Piece {
  UT kind;
  int x, y;
};

// Enemies get their AI; the shield, bombs and barrels are bare pieces.
void Place(ManualBoard& board, const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces) {
    if (p.kind == UT::shield || p.kind == UT::bomb || p.kind == UT::barell)
      board.PlacePiece(p.kind, p.x, p.y);
    else
      board.PlaceEnemy(p.kind, p.x, p.y);
  }
}

// The cell a random step over `free` picks with the next draw of `stream`, a copy of the
// engine's random.
Location DrawStep(EngineRandom& stream, const std::vector<Location>& free) {
  int index = stream.Range(0, static_cast<int>(free.size()));
  return free[static_cast<size_t>(index)];
}

// The engine's random has made exactly the draws `stream` has (both advance by one draw).
bool SameDraws(ManualBoard& board, EngineRandom& stream) {
  constexpr int kWide = 1 << 30;
  return board.engine().random.Range(0, kWide) == stream.Range(0, kWide);
}

struct Case {
  const char* what;
  std::vector<std::string> rows;
  Location hero;
  UT kind;
  Location enemy;
  std::vector<Piece> pieces;
  Location expected;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    ManualBoard board(c.rows);
    Unit* hero = board.PlaceHero(c.hero.x, c.hero.y);
    Unit* enemy = board.PlaceEnemy(c.kind, c.enemy.x, c.enemy.y);
    Place(board, c.pieces);
    EngineRandom stream = board.engine().random;
    Location got = Ai(enemy)->GetSmartMoveLocation(hero);
    EXPECT_EQ(got, c.expected) << c.what << ": got " << Show(got);
    EXPECT_TRUE(SameDraws(board, stream)) << c.what << ": no random step expected";
  }
}

TEST(MovementChoice, WalkersFollowThePathAroundWallsAndLava) {
  // Corridor boards: from (2,1) the cell up leads to a dead end in the hero's row (the greedy
  // choice); only the cell down leads round to the hero at (0,0).
  const std::vector<std::string> walls = {".#.#", ".#.#"};
  const std::vector<std::string> lava = {".~.~", ".~.~"};
  // The enemy at (1,1) closes the short way, as a wall would.
  const std::vector<std::string> gap = {".#.#", "...#"};
  const std::vector<Piece> dogInGap = {{UT::enemyMelee, 1, 1}};
  RunCases({
      {"same row, nothing between", {}, {2, 5}, UT::enemyMelee, {4, 5}, {}, {3, 5}},
      {"cyclops walks as the wardog", {}, {2, 5}, UT::enemyBlocker, {4, 5}, {}, {3, 5}},
      {"first example path", {}, {3, 3}, UT::enemyMelee, {0, 0}, {}, {1, 0}},
      {"second example path", {}, {1, 2}, UT::enemyMelee, {5, 5}, {}, {5, 4}},
      {"mimic showing meele", {}, {1, 2}, UT::enemyMimic, {5, 5}, {}, {5, 4}},
      {"round the walls", walls, {0, 0}, UT::enemyMelee, {2, 1}, {}, {2, 2}},
      {"waller round the walls", walls, {0, 0}, UT::enemyWaller, {2, 1}, {}, {2, 2}},
      {"round the lava", lava, {0, 0}, UT::enemyMelee, {2, 1}, {}, {2, 2}},
      {"round another enemy", gap, {0, 0}, UT::enemyMelee, {2, 1}, dogInGap, {2, 2}},
  });
}

TEST(MovementChoice, WalledOffWalkerStepsToTheNeighbourNearestByDisplayPosition) {
  // The hero at (0,0) is sealed in by walls, so there is no path and no line to stand on.
  // (2,3) and (3,2) are equally far in cells; the unit's 26-unit lift above its tile favours the
  // cell up, and a lava tile's 35-unit drop turns the choice back.
  const std::vector<std::string> sealed = {".#", "#."};
  const std::vector<std::string> sealedLava = {".#", "#.", "...~"};
  // Hero sealed in at (5,0), the walker's cell up walled: left and right are equally near.
  const std::vector<std::string> sealedAbove = {"....#.#", ".....#", "", "", ".....#"};
  RunCases({
      {"floor neighbours", sealed, {0, 0}, UT::enemyMelee, {3, 3}, {}, {3, 2}},
      {"flying, lava up", sealedLava, {0, 0}, UT::enemyFlying, {3, 3}, {}, {2, 3}},
      {"tie keeps the earlier neighbour", sealedAbove, {5, 0}, UT::enemyMelee, {5, 5}, {}, {6, 5}},
  });
}

TEST(MovementChoice, WalkerNextToTheHeroTakesARandomFreeStep) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(4, 5);
  Unit* dog = board.PlaceEnemy(UT::enemyMelee, 5, 5);
  board.PlaceEnemy(UT::enemyMelee, 5, 4);
  const std::vector<Location> free = {{6, 5}, {5, 6}};
  std::set<std::pair<int, int>> seen;
  EngineRandom stream = board.engine().random;
  for (int i = 0; i < 12; ++i) {
    Location expected = DrawStep(stream, free);
    Location got = Ai(dog)->GetSmartMoveLocation(hero);
    ASSERT_EQ(got, expected) << "draw " << i;
    ASSERT_TRUE(SameDraws(board, stream)) << "one draw per step";
    seen.emplace(got.x, got.y);
  }
  EXPECT_EQ(seen.size(), 2u) << "both free cells come up";
}

TEST(MovementChoice, RandomStepPicksOnlyAmongFreeCells) {
  struct RandomCase {
    const char* what;
    std::vector<std::string> rows;
    UT kind;
    Location at;
    std::vector<Piece> pieces;
    std::vector<Location> free;  // right, left, up, down
  };
  const std::vector<std::string> hemmed = {"", "..~", ".#.."};
  const std::vector<std::string> corridor = {"", "", "", "", ".....#", "", ".....#"};
  const std::vector<Piece> archerRight = {{UT::enemyArcher, 3, 2}};
  const std::vector<Piece> bombAndShield = {{UT::bomb, 8, 9}, {UT::shield, 9, 8}};
  const RandomCase cases[] = {
      {"wall left, lava up, enemy right", hemmed, UT::enemyMelee, {2, 2}, archerRight, {{2, 3}}},
      {"flying over the lava", hemmed, UT::enemyFlying, {2, 2}, archerRight, {{2, 1}, {2, 3}}},
      {"corner", {}, UT::enemyMelee, {0, 0}, {}, {{1, 0}, {0, 1}}},
      {"corridor", corridor, UT::enemyMelee, {5, 5}, {}, {{6, 5}, {4, 5}}},
      {"bomb and shield are not free", {}, UT::enemyMelee, {9, 9}, bombAndShield, {}},
      {"boxed in", {".#", "#"}, UT::enemyMelee, {0, 0}, {}, {}},
  };
  for (const RandomCase& c : cases) {
    ManualBoard board(c.rows);
    board.PlaceHero(9, 0);
    Unit* enemy = board.PlaceEnemy(c.kind, c.at.x, c.at.y);
    Place(board, c.pieces);
    EngineRandom stream = board.engine().random;
    for (int i = 0; i < 6; ++i) {
      // Staying put draws nothing.
      Location expected = c.free.empty() ? c.at : DrawStep(stream, c.free);
      Location got = Ai(enemy)->GetRandomDirection();
      ASSERT_EQ(got, expected) << c.what << " draw " << i;
      ASSERT_TRUE(SameDraws(board, stream)) << c.what << " draw " << i;
    }
  }
}

TEST(MovementChoice, LineAttackersHeadForTheNearestCellInLine) {
  // Hero at (5,5), enemy at (2,2): the free cells in line nearest the enemy are (2,5) on the
  // left line and (5,2) on the upper one, three steps each; the left line is collected first.
  const Location hero{5, 5};
  const Location at{2, 2};
  const Location left{2, 3};
  const Location up{3, 2};
  const std::vector<std::string> lava45 = {"", "", "", "", "", "....~"};
  const std::vector<std::string> wall75 = {"", "", "", "", "", ".......#"};
  const std::vector<std::string> wall54 = {"", "", "", "", ".....#"};
  const std::vector<Piece> dog35 = {{UT::enemyMelee, 3, 5}};
  const std::vector<Piece> bomb35 = {{UT::bomb, 3, 5}};
  const std::vector<Piece> shield35 = {{UT::shield, 3, 5}};
  const std::vector<Piece> hemIn = {{UT::enemyMelee, 4, 5},
                                    {UT::enemyMelee, 6, 5},
                                    {UT::enemyMelee, 5, 4},
                                    {UT::enemyMelee, 5, 6}};
  RunCases({
      {"archer: tie goes to the left line", {}, hero, UT::enemyArcher, at, {}, left},
      {"archer: an enemy stops the line", {}, hero, UT::enemyArcher, at, dog35, up},
      {"archer: shoots over a bomb", {}, hero, UT::enemyArcher, at, bomb35, left},
      {"archer: shoots over the shield", {}, hero, UT::enemyArcher, at, shield35, left},
      {"archer: lava does not stop it", lava45, hero, UT::enemyArcher, at, {}, left},
      {"medusa as the archer", {}, hero, UT::enemyFlying, at, dog35, up},
      // From (8,2): (5,2) three steps away beats (6,5) five away, the wall hiding (8,5).
      // From (5,2), the upper line walled: (6,5) and (4,5) tie, the right line collected first.
      {"archer: right before left", wall54, hero, UT::enemyArcher, {5, 2}, {}, {6, 2}},
      {"archer: three cells beat five", wall75, hero, UT::enemyArcher, {8, 2}, {}, {7, 2}},
      {"ram: lava stops the line", lava45, hero, UT::enemyRam, at, {}, up},
      {"ram: runs through an enemy", {}, hero, UT::enemyRam, at, dog35, left},
      {"hook: a bomb stops the line", {}, hero, UT::enemyHook, at, bomb35, up},
      {"hook: lava does not stop it", lava45, hero, UT::enemyHook, at, {}, left},
      {"hook: passes its own cell", {}, hero, UT::enemyHook, {5, 4}, {}, {5, 3}},
      {"obstructor: open", {}, hero, UT::enemyObstructor, at, {}, left},
      {"obstructor: lava stops the line", lava45, hero, UT::enemyObstructor, at, {}, up},
      {"obstructor: an enemy stops it", {}, hero, UT::enemyObstructor, at, dog35, up},
      {"no cell in line: greedy step", {}, hero, UT::enemyArcher, {8, 8}, hemIn, {8, 7}},
  });
}

TEST(MovementChoice, LineCellOnlyAFlyerCanReachSendsAWalkerOnARandomStep) {
  // The nearest cell in line, (3,5), is lava.
  const std::vector<std::string> rows = {"", "", "", "", "", "...~"};
  ManualBoard board(rows);
  Unit* hero = board.PlaceHero(5, 5);
  Unit* archer = board.PlaceEnemy(UT::enemyArcher, 3, 3);
  EngineRandom stream = board.engine().random;
  for (int i = 0; i < 8; ++i) {
    Location expected = DrawStep(stream, {{4, 3}, {2, 3}, {3, 2}, {3, 4}});
    ASSERT_EQ(Ai(archer)->GetSmartMoveLocation(hero), expected) << "draw " << i;
    ASSERT_TRUE(SameDraws(board, stream)) << "draw " << i;
  }

  ManualBoard flyers(rows);
  Unit* target = flyers.PlaceHero(5, 5);
  Unit* medusa = flyers.PlaceEnemy(UT::enemyFlying, 3, 3);
  EXPECT_EQ(Ai(medusa)->GetSmartMoveLocation(target), (Location{3, 4}));
}

TEST(MovementChoice, GatorHeadsForTheNearestCellWithinThrowingRange) {
  // Hero at (0,5). Throwing range 415 reaches a landing cell 3 columns and 1 row away
  // (404.8 units) but not 3 and 2 (461.5).
  const Location hero{0, 5};
  const std::vector<std::string> lava15 = {"", "", "", "", "", ".~"};
  const std::vector<std::string> sealed = {"", "", "", "", "#", ".#", "#"};
  const std::vector<Piece> dog15 = {{UT::enemyMelee, 1, 5}};
  RunCases({
      {"nearest standing cell, row order first", {}, hero, UT::enemyBomb, {4, 3}, {}, {3, 3}},
      {"just out of range steps into it", {}, hero, UT::enemyBomb, {4, 7}, {}, {4, 6}},
      {"lava is no landing cell", lava15, hero, UT::enemyBomb, {4, 4}, {}, {3, 4}},
      {"an enemy's cell is no landing cell", {}, hero, UT::enemyBomb, {4, 4}, dog15, {3, 4}},
      {"surrounded hero: path, then greedy", sealed, hero, UT::enemyBomb, {4, 5}, {}, {3, 5}},
  });
}

TEST(MovementChoice, GatorAlreadyOnItsNearestStandingCellTakesARandomStep) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(0, 5);
  Unit* gator = board.PlaceEnemy(UT::enemyBomb, 4, 6);  // 3 columns, 1 row from (1,5)
  EngineRandom stream = board.engine().random;
  for (int i = 0; i < 8; ++i) {
    Location expected = DrawStep(stream, {{5, 6}, {3, 6}, {4, 5}, {4, 7}});
    ASSERT_EQ(Ai(gator)->GetSmartMoveLocation(hero), expected) << "draw " << i;
    ASSERT_TRUE(SameDraws(board, stream)) << "draw " << i;
  }
}

TEST(MovementChoice, GatorBacksAwayFromItsLiveBomb) {
  struct BombCase {
    const char* what;
    std::vector<std::string> rows;
    UT kind;
    Location bomb;
    Location expected;
  };
  const std::vector<std::string> wallAbove = {"", "", "", "", ".....#"};
  // Gator at (5,5), hero far away at (0,0). From a bomb up and to the right, (4,5) and (5,6)
  // are equally far in cells; the bomb's 26-unit lift above its tile makes (5,6) the farther.
  const BombCase cases[] = {
      {"bomb above", {}, UT::enemyBomb, {5, 4}, {5, 6}},
      {"bomb to the right", {}, UT::enemyBomb, {6, 5}, {4, 5}},
      {"bomb diagonal", {}, UT::enemyBomb, {6, 4}, {5, 6}},
      {"tie keeps the earlier neighbour", wallAbove, UT::enemyBomb, {5, 6}, {6, 5}},
      {"mimic with the bomb ability", {}, UT::enemyMimic, {6, 5}, {4, 5}},
  };
  for (const BombCase& c : cases) {
    ManualBoard board(c.rows);
    Unit* hero = board.PlaceHero(0, 0);
    Unit* gator = board.PlaceEnemy(c.kind, 5, 5);
    if (c.kind == UT::enemyMimic) {
      gator->abilityTypes = {AT::bomb, AT::meele};
      Ai(gator)->nextAbilityType = AT::bomb;
    }
    gator->canThrowBomb = false;
    gator->bombThrown = board.PlacePiece(UT::bomb, c.bomb.x, c.bomb.y);
    Location got = Ai(gator)->GetSmartMoveLocation(hero);
    EXPECT_EQ(got, c.expected) << c.what << ": got " << Show(got);
  }
}

TEST(MovementChoice, GatorWhoseBombIsGoneHeadsForAStandingCellAgain) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(0, 5);
  Unit* gator = board.PlaceEnemy(UT::enemyBomb, 4, 3);
  Unit* bomb = board.PlacePiece(UT::bomb, 2, 3);
  gator->canThrowBomb = false;
  gator->bombThrown = bomb;
  EXPECT_EQ(Ai(gator)->GetSmartMoveLocation(hero), (Location{5, 3})) << "away from the bomb";

  // Exploded: the cell no longer holds it. Whether or not the throw is back, the gator no
  // longer flees an empty cell but heads for the standing cell (3,3).
  board.At(2, 3)->unit = nullptr;
  bomb->isDead = true;
  EXPECT_EQ(Ai(gator)->GetSmartMoveLocation(hero), (Location{3, 3}));
  gator->canThrowBomb = true;
  gator->bombThrown = nullptr;
  EXPECT_EQ(Ai(gator)->GetSmartMoveLocation(hero), (Location{3, 3}));
}

TEST(MovementChoice, MimicMovesByItsActiveAbility) {
  // As in the line-up table: the archer rule sends it left, the ram rule (stopped by the lava
  // at (4,5)) up; the hook rule is stopped by the bomb at (3,5).
  const std::vector<std::string> rows = {"", "", "", "", "", "....~"};
  ManualBoard board(rows);
  Unit* hero = board.PlaceHero(5, 5);
  Unit* mimic = board.PlaceEnemy(UT::enemyMimic, 2, 2);
  mimic->abilityTypes = {AT::ranged, AT::push};
  AI* ai = Ai(mimic);
  ai->nextAbilityType = AT::ranged;
  const Location expected[] = {{2, 3}, {2, 3}, {2, 3}, {3, 2}, {3, 2}, {3, 2}, {2, 3}};
  for (int turn = 0; turn < 7; ++turn) {
    EXPECT_EQ(ai->GetSmartMoveLocation(hero), expected[turn]) << "enemy turn " << turn + 1;
    ai->UpdateMimicAbilityType();
  }

  ManualBoard shielded;
  Unit* target = shielded.PlaceHero(5, 5);
  Unit* hooker = shielded.PlaceEnemy(UT::enemyMimic, 2, 2);
  shielded.PlacePiece(UT::bomb, 3, 5);
  hooker->abilityTypes = {AT::shield, AT::hook};
  Ai(hooker)->nextAbilityType = AT::hook;
  for (int turn = 0; turn < 7; ++turn) {
    EXPECT_EQ(Ai(hooker)->GetSmartMoveLocation(target), (Location{3, 2}))
        << "enemy turn " << turn + 1;
    Ai(hooker)->UpdateMimicAbilityType();
  }

  struct AbilityCase {
    AT ability;
    Location expected;
  };
  // Wardog at (3,5) on the left line: it stops arrows and hooks, not a charge.
  const AbilityCase cases[] = {
      {AT::ranged, {3, 2}},
      {AT::teleport, {3, 2}},
      {AT::push, {2, 3}},
      {AT::hook, {3, 2}},
  };
  for (const AbilityCase& c : cases) {
    ManualBoard open;
    Unit* h = open.PlaceHero(5, 5);
    Unit* m = open.PlaceEnemy(UT::enemyMimic, 2, 2);
    open.PlaceEnemy(UT::enemyMelee, 3, 5);
    Ai(m)->nextAbilityType = c.ability;
    EXPECT_EQ(Ai(m)->GetSmartMoveLocation(h), c.expected) << static_cast<int>(c.ability);
  }
}

}  // namespace
}  // namespace sh
