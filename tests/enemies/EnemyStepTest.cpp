/*
 * Single enemy steps are tested first, by calling Move directly, and then a long walk through the
 * real turn chain. A step changes the board and the unit's coordinates at once, while the unit
 * stays busy until its node has travelled to the new cell. The tests therefore look at the board
 * before running frames and at position and busy flag afterwards, with the move events as the
 * record of where a step began and ended.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "board/RuneTile.h"
#include "enemies/AI.h"
#include "support/ManualBoard.h"

namespace sh {
namespace {

using test::ManualBoard;
using UT = Unit::UnitType;

AI* Ai(Unit* u) { return u->node()->GetComponent<AI>(); }

// Moves of one unit in the order they happened, with start cell (x, y) and end cell (toX, toY).
std::vector<BoardEvent> MovesOf(const GameController& gc, const Unit* u) {
  std::vector<BoardEvent> out;
  for (const BoardEvent& e : gc.events)
    if (e.kind == BoardEvent::Kind::move && e.unitId == u->ID) out.push_back(e);
  return out;
}

// Makes a rune by hand: the component sits on the tile's node, points back to its tile, and the
// tile is flagged as having one. The tile is linked before the direction is set, and it is the
// tile's runeDir that the test reads later.
RuneTile* PutRune(ManualBoard& board, int x, int y) {
  Tile* t = board.At(x, y);
  auto* rune = t->node()->AddComponent<RuneTile>();
  rune->tile = t;
  t->hasRune = true;
  rune->SetRuneDirection(Tile::RuneDir::up);
  return rune;
}

TEST(EnemyStep, BoardIsUpdatedAtOnceAndTheUnitIsFreedAfterTheStep) {
  ManualBoard board;
  board.PlaceHero(2, 5);
  Unit* dog = board.PlaceEnemy(UT::enemyMelee, 4, 5);
  GameController& gc = board.gc();
  gc.events.clear();

  // The hero at (2,5) is two cells to the left, so the one step goes from (4,5) to (3,5). No frame
  // runs before the checks that follow.
  Ai(dog)->Move();
  EXPECT_TRUE(dog->isBusy());
  EXPECT_EQ(board.At(3, 5)->unit, dog);
  EXPECT_EQ(board.At(4, 5)->unit, nullptr);
  EXPECT_EQ(dog->x, 3);
  EXPECT_EQ(dog->y, 5);
  auto moves = MovesOf(gc, dog);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].x, 4);
  EXPECT_EQ(moves[0].y, 5);
  EXPECT_EQ(moves[0].toX, 3);
  EXPECT_EQ(moves[0].toY, 5);

  // 60 frames make a second: 12 frames are still inside the 0.21 s hold, and three more, 0.25 s in
  // all, are past it.
  board.engine().RunFrames(12);  // 0.2 s
  EXPECT_TRUE(dog->isBusy()) << "held for 0.21 s";
  board.engine().RunFrames(3);
  EXPECT_FALSE(dog->isBusy());
  // The node must come to rest on the cell's own position, or small errors would add up over many
  // steps.
  Vec3 rest = GameController::UnitPosition(3, 5);
  EXPECT_FLOAT_EQ(dog->node()->localPosition.x, rest.x);
  EXPECT_FLOAT_EQ(dog->node()->localPosition.y, rest.y);
}

TEST(EnemyStep, RuneTurnsWhenAWalkerEndsItsStepOnIt) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    UT kind;
    Location at;
    Location rune;
    Location expected;
    bool turns;
  };
  // The hero stands at (2,5); (0,0) is boxed in by walls.
  const std::vector<std::string> boxed = {".#", "#"};
  // Walls at (1,0) and (0,1) close off the corner. An enemy that cannot leave still ends its move
  // on the rune, so the rune turns; under a flying one it does not.
  const Case cases[] = {
      {"steps onto a rune", {}, UT::enemyMelee, {4, 5}, {3, 5}, {3, 5}, true},
      {"boxed in on a rune", boxed, UT::enemyMelee, {0, 0}, {0, 0}, {0, 0}, true},
      {"flying, boxed in on a rune", boxed, UT::enemyFlying, {0, 0}, {0, 0}, {0, 0}, false},
  };
  for (const Case& c : cases) {
    ManualBoard board(c.rows);
    board.PlaceHero(2, 5);
    Unit* enemy = board.PlaceEnemy(c.kind, c.at.x, c.at.y);
    PutRune(board, c.rune.x, c.rune.y);
    board.gc().events.clear();
    Ai(enemy)->Move();
    // 30 frames are half a second, well past the end of a step.
    board.engine().RunFrames(30);
    EXPECT_EQ((Location{enemy->x, enemy->y}), c.expected) << c.what;
    EXPECT_EQ(board.At(c.expected.x, c.expected.y)->unit, enemy) << c.what;
    // Staying in place must not be logged as a move.
    EXPECT_EQ(MovesOf(board.gc(), enemy).size(), c.at == c.expected ? 0u : 1u) << c.what;
    // One turn of the rune takes it from up to right; a rune turned twice by the same step would
    // fail here.
    EXPECT_EQ(board.At(c.rune.x, c.rune.y)->runeDir,
              c.turns ? Tile::RuneDir::right : Tile::RuneDir::up)
        << c.what;
    EXPECT_FALSE(enemy->isBusy()) << c.what;
  }
}

TEST(EnemyStep, WardogWalksTheCorridorToTheHeroOneCellPerEnemyTurn) {
  // One way only: left along row 4, up at x = 0, right along row 2 beside the lava, up
  // through the gap at x = 7, then left along row 0 to the hero.
  ManualBoard board({
      "..........",
      "~~~~~~~.##",
      "..........",
      ".#########",
      "..........",
      "##########",
      "##########",
      "##########",
      "##########",
      "##########",
  });
  Unit* hero = board.PlaceHero(1, 0);
  Unit* dog = board.PlaceEnemy(UT::enemyMelee, 9, 4);
  GameController& gc = board.gc();
  ASSERT_TRUE(board.StartTurns());

  size_t remaining = Ai(dog)->FindPath({hero->x, hero->y}).size();
  // The path counts both ends: 9 cells left, 2 up, 7 right, 2 up and 6 left are 26 steps, hence 27
  // cells.
  ASSERT_EQ(remaining, 27u);
  int turns = 0;
  while (std::abs(dog->x - hero->x) + std::abs(dog->y - hero->y) > 1) {
    // A wardog that gets stuck fails the test here instead of keeping the loop running for ever.
    ASSERT_LT(turns, 40) << "the wardog never arrived";
    const Location before{dog->x, dog->y};
    // Cleared each turn so that the move count below is for this turn.
    gc.events.clear();
    board.EndHeroTurn();
    ASSERT_TRUE(board.RunToHeroTurn());
    ++turns;

    EXPECT_EQ(std::abs(dog->x - before.x) + std::abs(dog->y - before.y), 1) << "turn " << turns;
    EXPECT_EQ(board.At(dog->x, dog->y)->type, Tile::Type::floor) << "turn " << turns;
    EXPECT_EQ(MovesOf(gc, dog).size(), 1u) << "turn " << turns;
    size_t now = Ai(dog)->FindPath({hero->x, hero->y}).size();
    // The path must shrink by exactly one cell per turn, which rules out detours and steps back as
    // well as standing still.
    EXPECT_EQ(now, remaining - 1) << "turn " << turns << " did not close in";
    remaining = now;
  }
  // The walk stops beside the hero, one short of the 26 steps.
  EXPECT_EQ(turns, 25);
  EXPECT_EQ((Location{dog->x, dog->y}), (Location{2, 0}));
  EXPECT_EQ((Location{hero->x, hero->y}), (Location{1, 0}));
}

}  // namespace
}  // namespace sh
