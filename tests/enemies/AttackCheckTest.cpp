/*
 * Small boards pin down when an enemy kind may attack: the tests hand tables of boards to one
 * runner, which builds a fresh board for each row, places hero, enemy and extra pieces in that
 * order, and compares the answer of CheckIfUnitCanAttack with the expected one. The check is asked
 * with true and with false and must agree, leave the enemy idle and take nothing from the engine's
 * random stream. Cells are (x, y) with y growing downwards, so the index of a text row is its y.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enemies/AttackBoard.h"

namespace sh {
namespace {

using test::AiOf;
using test::ManualBoard;
using UT = Unit::UnitType;
using AT = Unit::AbilityType;

// Something extra on the board, placed after the hero and the enemy under test; its kind decides
// which placing call it goes through.
struct Piece {
  UT kind;
  int x, y;
};

struct Case {
  const char* what;
  // Top row first. Cells that the text leaves out are open floor, so {} is a board without walls
  // or lava.
  std::vector<std::string> rows;
  Location hero;
  UT kind;
  Location enemy;
  std::vector<Piece> pieces;
  // One answer for both arguments of the check; a row cannot express a difference between them.
  bool expected;
  // Extra set-up after placing: a mimic's abilities, a flag.
  std::function<Unit*(ManualBoard&)> make = nullptr;
};

// Boards are not shared between rows, so a flag or a unit set up for one row cannot leak into the
// next.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    ManualBoard board(c.rows);
    board.PlaceHero(c.hero.x, c.hero.y);
    // With a make function the row's kind and enemy cell are not read: the function places the
    // unit itself, so its coordinates must be kept in step with the row by hand.
    Unit* enemy = c.make ? c.make(board) : board.PlaceEnemy(c.kind, c.enemy.x, c.enemy.y);
    for (const Piece& p : c.pieces) {
      // Bombs, barrels and shields are pieces, not enemies, and need PlacePiece; a new kind of
      // piece has to be added to this condition or it is placed as an enemy.
      if (p.kind == UT::bomb || p.kind == UT::barell || p.kind == UT::shield)
        board.PlacePiece(p.kind, p.x, p.y);
      else
        board.PlaceEnemy(p.kind, p.x, p.y);
    }
    // A copy by value, taken after all placing is done, so that draws made while setting up do not
    // count against the check.
    EngineRandom before = board.engine().random;
    const AI* ai = AiOf(enemy);
    EXPECT_EQ(ai->CheckIfUnitCanAttack(true), c.expected) << c.what;
    EXPECT_EQ(ai->CheckIfUnitCanAttack(false), c.expected) << c.what << " (counting)";
    EXPECT_FALSE(enemy->isBusy()) << c.what;
    // The range is wide so that two streams at different points are very unlikely to give the same
    // number; a range of two values would agree by chance half the time.
    constexpr int kWide = 1 << 30;
    // Both generators draw once here. If the check had drawn even one number, the engine's stream
    // would be ahead of the copy and the values would differ.
    EXPECT_EQ(board.engine().random.Range(0, kWide), before.Range(0, kWide))
        << c.what << ": the check draws nothing";
  }
}

// The line cases: the enemy at (0,5), the hero along row 5.
const std::vector<std::string> kLavaAt3 = {"", "", "", "", "", "...~"};
// Five empty rows put the text at y = 5, and its fourth character is x = 3, so the wall is at
// (3,5), between an enemy at (0,5) and a hero at (6,5).
const std::vector<std::string> kWallAt3 = {"", "", "", "", "", "...#"};

// Push comes first and is therefore the active ability, which makes the mimic check as a ram; the
// flying flags are set before the check is asked.
Unit* FlyingRamMimic(ManualBoard& board) {
  Unit* mimic = test::PlaceMimic(board, AT::push, AT::meele, 0, 5);
  mimic->isFlying = mimic->canFly = true;
  return mimic;
}

// Next to means one step along a single axis: from (4,4) to (5,5) both x and y differ by one, and
// the answer is no.
TEST(AttackCheck, StabbersNeedTheHeroOnAFloorCellRightNextToThem) {
  RunCases({
      {"wardog, hero to the right", {}, {5, 5}, UT::enemyMelee, {4, 5}, {}, true},
      {"wardog, hero diagonal", {}, {5, 5}, UT::enemyMelee, {4, 4}, {}, false},
      {"wardog, hero two cells off", {}, {5, 5}, UT::enemyMelee, {3, 5}, {}, false},
      {"cyclops, hero below", {}, {5, 6}, UT::enemyBlocker, {5, 5}, {}, true},
      {"cyclops, hero above", {}, {5, 4}, UT::enemyBlocker, {5, 5}, {}, true},
      {"waller never attacks", {}, {5, 6}, UT::enemyWaller, {5, 5}, {}, false},
  });
}

// The rows with something in between change just what is at (3,5). A bomb there lets the shot
// through while a barrel, an enemy or a wall stops it, and lava does not matter to a shot.
TEST(AttackCheck, ArrowsAndGazesStopAtWallsAndObstaclesOnly) {
  RunCases({
      {"centaur, across the board", {}, {9, 5}, UT::enemyArcher, {0, 5}, {}, true},
      {"centaur, straight above", {}, {0, 4}, UT::enemyArcher, {0, 5}, {}, true},
      {"centaur, diagonal", {}, {3, 4}, UT::enemyArcher, {0, 5}, {}, false},
      {"centaur, barrel between", {}, {6, 5}, UT::enemyArcher, {0, 5}, {{UT::barell, 3, 5}}, false},
      {"centaur, bomb between", {}, {6, 5}, UT::enemyArcher, {0, 5}, {{UT::bomb, 3, 5}}, true},
      {"centaur, enemy between",
       {},
       {6, 5},
       UT::enemyArcher,
       {0, 5},
       {{UT::enemyWaller, 3, 5}},
       false},
      {"centaur, lava between", kLavaAt3, {6, 5}, UT::enemyArcher, {0, 5}, {}, true},
      {"centaur, wall between", kWallAt3, {6, 5}, UT::enemyArcher, {0, 5}, {}, false},
      {"medusa, bomb between", {}, {6, 5}, UT::enemyFlying, {0, 5}, {{UT::bomb, 3, 5}}, true},
      {"medusa, barrel between", {}, {6, 5}, UT::enemyFlying, {0, 5}, {{UT::barell, 3, 5}}, false},
      {"medusa, lava between", kLavaAt3, {6, 5}, UT::enemyFlying, {0, 5}, {}, true},
  });
}

// The same lava row gives no for the walking minotaur and yes for the flying mimic, so the
// difference comes from flying and not from the board.
TEST(AttackCheck, RamsChargeThroughUnitsButNotWallsOrLavaUnlessFlying) {
  RunCases({
      {"minotaur, clear row", {}, {6, 5}, UT::enemyRam, {0, 5}, {}, true},
      {"minotaur, enemy between", {}, {6, 5}, UT::enemyRam, {0, 5}, {{UT::enemyMelee, 3, 5}}, true},
      {"minotaur, barrel between", {}, {6, 5}, UT::enemyRam, {0, 5}, {{UT::barell, 3, 5}}, true},
      {"minotaur, lava between", kLavaAt3, {6, 5}, UT::enemyRam, {0, 5}, {}, false},
      {"minotaur, wall between", kWallAt3, {6, 5}, UT::enemyRam, {0, 5}, {}, false},
      {"flying ram mimic, lava between",
       kLavaAt3,
       {6, 5},
       UT::enemyMimic,
       {0, 5},
       {},
       true,
       FlyingRamMimic},
  });
}

// A bomb at (3,5) blocks the hook although it lets arrows and gazes pass, so the two line checks
// cannot share one rule for units in the way.
TEST(AttackCheck, HooksStopAtAnyUnitButCrossLava) {
  RunCases({
      {"satyr, lava between", kLavaAt3, {6, 5}, UT::enemyHook, {0, 5}, {}, true},
      {"satyr, bomb between", {}, {6, 5}, UT::enemyHook, {0, 5}, {{UT::bomb, 3, 5}}, false},
      {"satyr, barrel between", {}, {6, 5}, UT::enemyHook, {0, 5}, {{UT::barell, 3, 5}}, false},
      {"satyr, enemy between", {}, {6, 5}, UT::enemyHook, {0, 5}, {{UT::enemyMelee, 3, 5}}, false},
      {"satyr, wall between", kWallAt3, {6, 5}, UT::enemyHook, {0, 5}, {}, false},
      {"satyr, hero below", {}, {0, 9}, UT::enemyHook, {0, 5}, {}, true},
  });
}

TEST(AttackCheck, GatorThrowsWithinRangeOntoAFreeFloorCellNextToTheHero) {
  // Unit positions are 128 apart: 3 across and 1 down is 404.8, 3 and 2 is 461.5.
  const std::vector<std::string> walled = {"", "", "", ".#", "..#", ".~"};
  // The hero stands right beside this gator with free cells around, so the cleared flag alone has
  // to turn the answer to no.
  auto noBomb = [](ManualBoard& board) {
    Unit* gator = board.PlaceEnemy(UT::enemyBomb, 4, 5);
    gator->canThrowBomb = false;
    return gator;
  };
  // The first three rows put the limit between 404.8 and 461.5. In the walled rows the hero at
  // (1,4) has (0,4) as its one open neighbour: a gator standing there leaves no cell for the bomb,
  // while from (0,6), 286.2 away, the cell is free and the throw is allowed.
  RunCases({
      {"gator 404.8 away", {}, {5, 5}, UT::enemyBomb, {8, 6}, {}, true},
      {"gator 384 away", {}, {5, 5}, UT::enemyBomb, {5, 8}, {}, true},
      {"gator 461.5 away", {}, {5, 5}, UT::enemyBomb, {8, 7}, {}, false},
      {"gator whose bomb is out", {}, {5, 5}, UT::enemyBomb, {4, 5}, {}, false, noBomb},
      // Wall above and to the right, lava below, the gator itself on the left.
      {"hero boxed in", walled, {1, 4}, UT::enemyBomb, {0, 4}, {}, false},
      {"hero boxed in but one cell", walled, {1, 4}, UT::enemyBomb, {0, 6}, {}, true},
  });
}

// Two cells off is a no here even on an open row; the leaper covers such a gap by moving, not by
// attacking.
TEST(AttackCheck, LeaperPushesOnlyAHeroRightNextToIt) {
  RunCases({
      {"hero to the left", {}, {3, 5}, UT::enemyLeaper, {4, 5}, {}, true},
      {"hero above", {}, {4, 4}, UT::enemyLeaper, {4, 5}, {}, true},
      {"hero diagonal", {}, {3, 4}, UT::enemyLeaper, {4, 5}, {}, false},
      {"hero two cells off", {}, {2, 5}, UT::enemyLeaper, {4, 5}, {}, false},
  });
}

TEST(AttackCheck, ObstructorNeedsAFreeFloorCellBetweenAndAHeroWhoWasNotJustStunned) {
  // The flag belongs to the game controller, not to the unit, so it needs the board and cannot be
  // given as a row's piece.
  auto afterStun = [](ManualBoard& board) {
    board.gc().playerWasStunnedOnLastTurn = true;
    return board.PlaceEnemy(UT::enemyObstructor, 0, 5);
  };
  const std::vector<std::string> lavaNext = {"", "", "", "", "", ".~"};
  // The cell beside the obstructor, (1,5), decides first: the hero or lava on it gives no. With
  // that cell free, a bomb at (2,5) is ignored but a barrel still blocks the line.
  RunCases({
      {"hero two cells off", {}, {2, 5}, UT::enemyObstructor, {0, 5}, {}, true},
      {"hero right next to it", {}, {1, 5}, UT::enemyObstructor, {0, 5}, {}, false},
      {"hero stunned last turn", {}, {2, 5}, UT::enemyObstructor, {0, 5}, {}, false, afterStun},
      {"lava beside it", lavaNext, {4, 5}, UT::enemyObstructor, {0, 5}, {}, false},
      {"bomb further on", {}, {4, 5}, UT::enemyObstructor, {0, 5}, {{UT::bomb, 2, 5}}, true},
      {"barrel further on", {}, {4, 5}, UT::enemyObstructor, {0, 5}, {{UT::barell, 2, 5}}, false},
  });
}

TEST(AttackCheck, MimicChecksWithItsActiveAbility) {
  // PlaceMimic leaves the first ability active, so the bow has to be selected afterwards.
  auto archerNow = [](ManualBoard& board) {
    Unit* mimic = test::PlaceMimic(board, AT::meele, AT::ranged, 0, 5);
    AiOf(mimic)->nextAbilityType = AT::ranged;
    return mimic;
  };
  // The same two abilities as above with the blade left active; the pair shows that owning a bow
  // is not enough to shoot.
  auto bladeNow = [](ManualBoard& board) {
    return test::PlaceMimic(board, AT::meele, AT::ranged, 0, 5);
  };
  // PlaceMimic passes over a shield given first and activates the hook. The row puts lava at
  // (3,5), which a hook crosses.
  auto shieldAndHook = [](ManualBoard& board) {
    return test::PlaceMimic(board, AT::shield, AT::hook, 0, 5);
  };
  // Forces the state PlaceMimic avoids, the shield as active ability, with the hero close enough
  // for a blow.
  auto shieldOnly = [](ManualBoard& board) {
    Unit* mimic = test::PlaceMimic(board, AT::shield, AT::hook, 0, 5);
    AiOf(mimic)->nextAbilityType = AT::shield;
    return mimic;
  };
  RunCases({
      {"bow active, hero in line", {}, {4, 5}, UT::enemyMimic, {0, 5}, {}, true, archerNow},
      {"blade active, hero in line", {}, {4, 5}, UT::enemyMimic, {0, 5}, {}, false, bladeNow},
      {"blade active, hero next to it", {}, {1, 5}, UT::enemyMimic, {0, 5}, {}, true, bladeNow},
      {"shield keeps the hook", kLavaAt3, {4, 5}, UT::enemyMimic, {0, 5}, {}, true, shieldAndHook},
      {"the shield is no attack", {}, {1, 5}, UT::enemyMimic, {0, 5}, {}, false, shieldOnly},
  });
}

}  // namespace
}  // namespace sh
