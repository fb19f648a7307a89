/*
 * Charges of the minotaur and the leaper are followed from the marked cells to the final
 * positions. A test starts the attack, reads the highlighted cells before a frame has run, lets
 * the engine run until the attacker is free, and then reads the pushes from the controller's event
 * log. The number of marked cells is the charge's length; steps spent on reaching the target are
 * taken off, and the rest becomes the value of the push.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/AttackBoard.h"

namespace sh {
namespace {

using test::ManualBoard;
using UT = Unit::UnitType;

// In a push event unitId is the one who pushes and otherId the one pushed. Filtering by pusher
// keeps out the pushes that a shoved unit passes on to the next one.
std::vector<BoardEvent> PushesBy(const GameController& gc, const Unit* pusher) {
  std::vector<BoardEvent> found;
  for (const BoardEvent& e : gc.events)
    if (e.kind == BoardEvent::Kind::push && e.unitId == pusher->ID) found.push_back(e);
  return found;
}

// Starts the attack and answers the cells it marked before it set off.
test::Cells MarkedBeforeTheCharge(ManualBoard& board, Unit* attacker) {
  // The attack is started without running the engine, so the marks must be set inside Attack
  // itself; after a few frames they could already be gone.
  AI* ai = test::AiOf(attacker);
  EXPECT_TRUE(ai->CheckIfUnitCanAttack(true));
  ai->Attack();
  return test::Highlighted(board.gc());
}

// Being free again does not mean that a pushed unit has come to rest, so another 120 frames pass
// before positions are compared.
void RunUntilFree(ManualBoard& board, Unit* attacker) {
  auto free = [attacker] { return !attacker->isBusy(); };
  EXPECT_TRUE(board.engine().RunUntil(free, 1200));
  board.engine().RunFrames(120);
}

// The wall at (6,2) ends the line, not the hero at (3,2): five cells are marked, two of them
// behind the hero.
TEST(ChargeAttack, MinotaurMarksTheOpenLineAndChargesWithItsLength) {
  ManualBoard board({"", "", "......#"});
  Unit* hero = board.PlaceHero(3, 2);
  Unit* ram = board.PlaceEnemy(UT::enemyRam, 0, 2);
  GameController& gc = board.gc();
  EXPECT_EQ(MarkedBeforeTheCharge(board, ram),
            (test::Cells{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));
  EXPECT_EQ(ram->node()->localScale.x, -1.0f) << "faces right";
  RunUntilFree(board, ram);
  // Two steps up to the hero; the three left over push it into the wall, which stuns it.
  std::vector<BoardEvent> pushes = PushesBy(gc, ram);
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].otherId, hero->ID);
  // The value is the force left, not the distance covered: the hero moves two cells, from (3,2) to
  // (5,2), and the third step meets the wall.
  EXPECT_EQ(pushes[0].value, 3);
  EXPECT_TRUE(test::StandsAt(board, hero, 5, 2));
  EXPECT_TRUE(hero->isStunned);
  EXPECT_TRUE(test::StandsAt(board, ram, 3, 2)) << "follows into the cell the hero left";
  EXPECT_EQ(test::CountEvents(gc, BoardEvent::Kind::damage), 0) << "a charge takes no heart";
  EXPECT_TRUE(test::Highlighted(gc).empty());
}

// One charge with its expected marks, end cells, push and facing. Attacker and lastMarked must lie
// on one straight line, because Line walks between them.
struct ChargeCase {
  const char* what;
  std::vector<std::string> rows;
  UT kind;
  bool flying;
  Location attacker, hero;
  Location lastMarked;  // the marks run from the attacker's neighbour to here
  Location attackerEnd, heroEnd;
  int pushValue;  // of the attacker's one push; 0: the hero cannot give way
  float facing;   // the attacker starts at 0.5 to show any turn
};

constexpr Location At(int x, int y) { return Location{x, y}; }

// The cells after from up to and including to, one unit step at a time. Equal ends give an empty
// set; ends that are not on a common row, column or exact diagonal would never meet and the loop
// would not finish.
test::Cells Line(Location from, Location to) {
  test::Cells cells;
  const int dx = to.x > from.x ? 1 : to.x < from.x ? -1 : 0;
  const int dy = to.y > from.y ? 1 : to.y < from.y ? -1 : 0;
  for (Location c = from;; c = Location{c.x + dx, c.y + dy}) {
    if (!(c == from)) cells.insert({c.x, c.y});
    if (c == to) break;
  }
  return cells;
}

TEST(ChargeAttack, ChargesMeasureToTheFirstWallEdgeOrLavaAndPushWhatTheyMeet) {
  const std::vector<std::string> open;
  // The wall at (3,5) is directly behind the hero at (4,5), seen from the leaper at (5,5).
  const std::vector<std::string> wallAt3 = {"", "", "", "", "", "...#"};
  const std::vector<std::string> wallBelow = {"", "", "", "", "", "", "", "", "", "#"};
  const std::vector<std::string> lava = {"", "", "", "", "", "..~~"};
  // Push values follow from the marks. The leaper at (2,5) marks seven cells up to (9,5) and
  // spends none, so it pushes with 7; the flying ram marks nine, spends five to reach (5,5) and
  // pushes with 4.
  const ChargeCase cases[] = {
      // Mirrored art: the leaper turns "right" (-1) to push left.
      {"leaper, hero against a wall", wallAt3, UT::enemyLeaper, false, At(5, 5), At(4, 5), At(4, 5),
       At(5, 5), At(4, 5), 0, -1.0f},
      {"leaper, open row behind the hero", open, UT::enemyLeaper, false, At(2, 5), At(3, 5),
       At(9, 5), At(3, 5), At(9, 5), 7, 1.0f},
      {"leaper, hero below", wallBelow, UT::enemyLeaper, false, At(0, 6), At(0, 7), At(0, 8),
       At(0, 7), At(0, 8), 2, 0.5f},
      {"flying ram over lava", lava, UT::enemyRam, true, At(0, 5), At(6, 5), At(9, 5), At(6, 5),
       At(9, 5), 4, -1.0f},
  };
  for (const ChargeCase& c : cases) {
    SCOPED_TRACE(c.what);
    ManualBoard board(c.rows);
    Unit* hero = board.PlaceHero(c.hero.x, c.hero.y);
    Unit* attacker = board.PlaceEnemy(c.kind, c.attacker.x, c.attacker.y);
    // Set before the check and the attack, since lava at (2,5) would otherwise end the ram's line.
    attacker->isFlying = c.flying;
    // 0.5 is neither of the two facings, so a vertical charge that wrongly turned the unit would
    // show.
    attacker->node()->localScale.x = 0.5f;
    EXPECT_EQ(MarkedBeforeTheCharge(board, attacker), Line(c.attacker, c.lastMarked));
    EXPECT_EQ(attacker->node()->localScale.x, c.facing);
    RunUntilFree(board, attacker);
    std::vector<BoardEvent> pushes = PushesBy(board.gc(), attacker);
    // A hero who cannot give way must leave no push event at all, rather than one with value 0.
    EXPECT_EQ(pushes.size(), c.pushValue > 0 ? 1u : 0u);
    if (!pushes.empty()) {
      EXPECT_EQ(pushes[0].otherId, hero->ID);
      EXPECT_EQ(pushes[0].value, c.pushValue);
    }
    EXPECT_TRUE(test::StandsAt(board, attacker, c.attackerEnd.x, c.attackerEnd.y));
    EXPECT_TRUE(test::StandsAt(board, hero, c.heroEnd.x, c.heroEnd.y));
    EXPECT_FALSE(attacker->isBusy());
    EXPECT_TRUE(test::Highlighted(board.gc()).empty());
  }
}

// The wardog at (2,5) stands between ram and hero. The ram's log holds one push, the wardog's; the
// hero is then pushed by the wardog, which is logged under the wardog's ID.
TEST(ChargeAttack, MinotaurSeesThroughAnotherEnemyAndPushesItFirst) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(6, 5);
  Unit* ram = board.PlaceEnemy(UT::enemyRam, 0, 5);
  Unit* dog = board.PlaceEnemy(UT::enemyMelee, 2, 5);
  ASSERT_TRUE(test::AttackNow(board, ram));
  std::vector<BoardEvent> pushes = PushesBy(board.gc(), ram);
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].otherId, dog->ID);
  EXPECT_EQ(PushesBy(board.gc(), dog).size(), 1u) << "the wardog runs on into the hero";
  // Where the hero ends is left open; the test requires that the second push moved it.
  EXPECT_NE(hero->x, 6);
  EXPECT_EQ(test::CountEvents(board.gc(), BoardEvent::Kind::damage), 0);
}

}  // namespace
}  // namespace sh
