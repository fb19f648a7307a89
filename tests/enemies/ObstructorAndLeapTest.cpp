#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/EnumNames.h"
#include "enemies/AttackBoard.h"

namespace sh {
namespace {

using test::ManualBoard;
using UT = Unit::UnitType;

// Barrels the board has seen come and go: every id that died by "bomb" and is not the hero's.
std::vector<const BoardEvent*> BarrelDeaths(const GameController& gc, int obstructorId) {
  std::vector<const BoardEvent*> found;
  for (const BoardEvent& e : gc.events)
    if (e.kind == BoardEvent::Kind::death && e.unitId != obstructorId && e.text == "bomb")
      found.push_back(&e);
  return found;
}

TEST(ObstructorAndLeap, BarrelIsRolledIntoTheHeroWhichStunsItAndTheBarrelBreaks) {
  // The obstructor at (0,5) shoves the barrel it puts on (1,5) and follows it if it rolls.
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    Location hero;
    Location obstructorEnd;
  };
  const Case cases[] = {
      {"hero two cells off", {}, {2, 5}, {1, 5}},
      {"hero six cells off", {}, {6, 5}, {1, 5}},
      // The shove cannot move the barrel: the follow-up roll drives it into the hero.
      {"hero two cells off against a wall", {"", "", "", "", "", "...#"}, {2, 5}, {0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManualBoard board(c.rows);
    Unit* hero = board.PlaceHero(c.hero.x, c.hero.y);
    Unit* obstructor = board.PlaceEnemy(UT::enemyObstructor, 0, 5);
    GameController& gc = board.gc();
    const size_t listed = gc.units.size();
    ASSERT_TRUE(test::AttackNow(board, obstructor));
    EXPECT_TRUE(hero->isStunned);
    EXPECT_TRUE(test::StandsAt(board, hero, c.hero.x, c.hero.y));
    EXPECT_EQ(BarrelDeaths(gc, obstructor->ID).size(), 1u);
    EXPECT_TRUE(test::StandsAt(board, obstructor, c.obstructorEnd.x, c.obstructorEnd.y));
    EXPECT_EQ(gc.units.size(), listed + 1) << "the barrel was listed once";
    EXPECT_FALSE(obstructor->isBusy());
    EXPECT_EQ(test::CountEvents(gc, BoardEvent::Kind::damage), 0);
  }
}

// Lets the leaper take its move, as the turn engine does when it cannot push.
void LeapNow(ManualBoard& board, Unit* leaper) {
  AI* ai = test::AiOf(leaper);
  ASSERT_FALSE(ai->CheckIfUnitCanAttack(true));
  leaper->canAct = false;
  ai->Move();
  EXPECT_TRUE(leaper->isBusy());
  auto free = [leaper] { return !leaper->isBusy(); };
  EXPECT_TRUE(board.engine().RunUntil(free, 600));
  board.engine().RunFrames(120);
}

TEST(ObstructorAndLeap, NearTheHeroTheLeaperAimsAtItFartherOffItLeapsAtRandom) {
  // From (0,0) the leap cells on the board are (0,2), (1,2), (2,0), (2,1), in that order.
  const std::vector<Location> targets = {{0, 2}, {1, 2}, {2, 0}, {2, 1}};
  struct Case {
    const char* what;
    Location hero;
    bool aims;
    Location nearest;
  };
  const Case cases[] = {
      {"640 away: aims", {4, 3}, true, {2, 1}},
      {"640 away straight down: aims", {0, 5}, true, {0, 2}},
      {"652.7 away: random", {5, 1}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManualBoard board;
    board.PlaceHero(c.hero.x, c.hero.y);
    Unit* leaper = board.PlaceEnemy(UT::enemyLeaper, 0, 0);
    Location expected = c.nearest;
    if (!c.aims) {
      EngineRandom copy = board.engine().random;
      int index = copy.Range(0, static_cast<int>(targets.size()));
      expected = targets[static_cast<size_t>(index)];
    }
    LeapNow(board, leaper);
    EXPECT_TRUE(test::StandsAt(board, leaper, expected.x, expected.y));
    EXPECT_EQ(board.At(0, 0)->unit, nullptr);
    EXPECT_EQ(leaper->node()->localPosition, GameController::UnitPosition(expected.x, expected.y));
    EXPECT_EQ(test::CountEvents(board.gc(), BoardEvent::Kind::move, leaper->ID), 1);
    EXPECT_TRUE(test::Highlighted(board.gc()).empty());
    EXPECT_FALSE(board.At(expected.x, expected.y)->isCracked) << "a normal leap";
  }
}

TEST(ObstructorAndLeap, LeaperWithNowhereToLandStaysAndEndsItsMove) {
  // Walls, lava, a unit and a cracked cell on the four leap cells left on the board.
  ManualBoard board({"..#", "", "~."});
  board.PlaceHero(6, 6);
  Unit* leaper = board.PlaceEnemy(UT::enemyLeaper, 0, 0);
  board.PlaceEnemy(UT::enemyWaller, 2, 1);
  board.At(1, 2)->isCracked = true;
  LeapNow(board, leaper);
  EXPECT_TRUE(test::StandsAt(board, leaper, 0, 0));
  EXPECT_EQ(test::CountEvents(board.gc(), BoardEvent::Kind::move), 0);
}

TEST(ObstructorAndLeap, StunLeapCracksTheLandingAndStunsAroundItDroppingAMedusaIntoLava) {
  // The only free leap cell from (0,0) is (2,0): the hero below it, a medusa over lava right.
  ManualBoard board({"...~", "", "##"});
  Unit* hero = board.PlaceHero(2, 1);
  Unit* leaper = board.PlaceEnemy(UT::enemyLeaper, 0, 0);
  Unit* medusa = board.PlaceEnemy(UT::enemyFlying, 3, 0);
  leaper->canCrackAfterLeap = true;
  LeapNow(board, leaper);
  GameController& gc = board.gc();
  EXPECT_TRUE(test::StandsAt(board, leaper, 2, 0));
  EXPECT_TRUE(board.At(2, 0)->isCracked);
  EXPECT_FALSE(leaper->canCrackAfterLeap) << "one stun leap per flag";
  EXPECT_TRUE(hero->isStunned);
  EXPECT_FALSE(hero->isDead);
  EXPECT_TRUE(medusa->isDead);
  int drowned = 0;
  int achievements = 0;
  for (const BoardEvent& e : gc.events) {
    if (e.kind == BoardEvent::Kind::death && e.text == Name(Unit::DeathType::lava)) ++drowned;
    if (e.kind == BoardEvent::Kind::achievement && e.text == "flyingLeap") ++achievements;
  }
  EXPECT_EQ(drowned, 1) << "the medusa dies once";
  EXPECT_EQ(achievements, 1);
  EXPECT_EQ(board.At(3, 0)->unit, nullptr);
}

TEST(ObstructorAndLeap, StunLeapLeavesTheExitWhole) {
  ManualBoard board({"", "", "##"});
  board.PlaceHero(2, 1);
  Unit* leaper = board.PlaceEnemy(UT::enemyLeaper, 0, 0);
  leaper->canCrackAfterLeap = true;
  board.At(2, 0)->isExit = true;
  board.At(2, 0)->isExitLocked = true;
  LeapNow(board, leaper);
  EXPECT_TRUE(test::StandsAt(board, leaper, 2, 0));
  EXPECT_FALSE(board.At(2, 0)->isCracked);
  EXPECT_TRUE(board.gc().player->isStunned) << "the stun ring still goes off";
}

}  // namespace
}  // namespace sh
