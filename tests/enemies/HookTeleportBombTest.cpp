/*
 * Attacks that displace units or create them are followed to their end: the satyr's hook, the swap
 * of medusa and mimic, and the gator's bomb. Most tests start an attack, check what must hold at
 * once, run the engine until the attacker is free and then compare cells, nodes and events. The
 * swap tests differ in the wind-up, which the medusa has and the mimic lacks. The bomb tests also
 * cover the links between thrower and bomb and the reuse of a dead unit's object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/AnimationController.h"
#include "board/Bomb.h"
#include "board/MoveUnit.h"
#include "enemies/AttackBoard.h"
#include "player/HookUnit.h"

namespace sh {
namespace {

using test::ManualBoard;
using UT = Unit::UnitType;
using AT = Unit::AbilityType;

TEST(HookTeleportBomb, SatyrPullsTheHeroPastItselfUntilSomethingStopsIt) {
  // The satyr at (5,5) hooks the hero at (5,2); the pull of 99 takes the hero through the
  // satyr's cell and on down to the wall at (5,8), or into the lava the hook flew over.
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    Location heroEnd, satyrEnd;
    // Whether the pull ends in lava, which kills the hero and leaves the satyr in its own cell.
    bool drowns;
  };
  // In the open column the hero steps from (5,4) into (5,5), so the satyr gets (5,4), and the wall
  // at (5,8) stops the hero at (5,7). With lava at (5,3) the first step of the pull is the last.
  const Case cases[] = {
      {"open column", {"", "", "", "", "", "", "", "", ".....#"}, {5, 7}, {5, 4}, false},
      {"lava on the way", {"", "", "", ".....~", "", "", "", "", ".....#"}, {5, 3}, {5, 5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManualBoard board(c.rows);
    Unit* hero = board.PlaceHero(5, 2);
    Unit* satyr = board.PlaceEnemy(UT::enemyHook, 5, 5);
    AI* ai = test::AiOf(satyr);
    ASSERT_TRUE(ai->CheckIfUnitCanAttack(true));
    ai->Attack();
    // The marks run from the satyr's neighbour to the hero's cell and must be there before a frame
    // has run.
    EXPECT_EQ(test::Highlighted(board.gc()), (test::Cells{{5, 4}, {5, 3}, {5, 2}}));
    auto free = [satyr] { return !satyr->isBusy(); };
    ASSERT_TRUE(board.engine().RunUntil(free, 1200));
    board.engine().RunFrames(120);
    // Passing swaps the two: the satyr takes the cell the hero came from.
    EXPECT_TRUE(test::StandsAt(board, satyr, c.satyrEnd.x, c.satyrEnd.y));
    // Coordinates alone are compared, since a drowned hero need not still be the unit of its tile.
    EXPECT_EQ(hero->x, c.heroEnd.x);
    EXPECT_EQ(hero->y, c.heroEnd.y);
    EXPECT_EQ(hero->isDead, c.drowns);
    EXPECT_FALSE(hero->isBusy());
    // The hero may pass through the satyr during the pull; afterwards the satyr has to block its
    // cell again.
    EXPECT_FALSE(satyr->isPassable);
    EXPECT_TRUE(test::Highlighted(board.gc()).empty());
  }
}

// The lava lies at (2,5), under the flying medusa, so the board is harmless until the swap puts
// the hero there.
TEST(HookTeleportBomb, MedusaSwapsWithTheHeroAndOverLavaTheHeroDrowns) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool drowns;
  };
  const Case cases[] = {{"over floor", {}, false},
                        {"over lava", {"", "", "", "", "", "..~"}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManualBoard board(c.rows);
    Unit* hero = board.PlaceHero(7, 5);
    Unit* medusa = board.PlaceEnemy(UT::enemyFlying, 2, 5);
    GameController& gc = board.gc();
    AI* ai = test::AiOf(medusa);
    ASSERT_TRUE(ai->CheckIfUnitCanAttack(true));
    ai->Attack();
    EXPECT_TRUE(test::StandsAt(board, medusa, 2, 5)) << "the gaze winds up first";
    auto free = [medusa] { return !medusa->isBusy(); };
    ASSERT_TRUE(board.engine().RunUntil(free, 600));
    board.engine().RunFrames(60);
    EXPECT_TRUE(test::StandsAt(board, medusa, 7, 5));
    // The node has to arrive along with the board entry, otherwise the unit would be drawn in one
    // cell and act from another.
    EXPECT_EQ(medusa->node()->localPosition, GameController::UnitPosition(7, 5));
    EXPECT_EQ(hero->isDead, c.drowns);
    EXPECT_EQ(hero->x, 2);
    EXPECT_EQ(hero->y, 5);
    if (c.drowns) {
      EXPECT_EQ(gc.playerDeathType, Unit::DeathType::lava);
    } else {
      EXPECT_TRUE(test::StandsAt(board, hero, 2, 5));
      EXPECT_EQ(hero->node()->localPosition, GameController::UnitPosition(2, 5));
    }
    // A swap is logged as two moves. Drowning adds no damage event; it shows in the cause of
    // death.
    EXPECT_EQ(test::CountEvents(gc, BoardEvent::Kind::move), 2);
    EXPECT_EQ(test::CountEvents(gc, BoardEvent::Kind::damage), 0);
  }
}

TEST(HookTeleportBomb, MimicSwapsAtOnceWithoutTheWindUp) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(2, 8);
  Unit* mimic = test::PlaceMimic(board, AT::teleport, AT::meele, 2, 1);
  // The controller is added and linked by hand, so that a wrongly started attack animation would
  // have something to play on.
  mimic->animationController = mimic->node()->AddComponent<AnimationController>();
  mimic->animationController->unit = mimic;
  // No frame runs between the attack and the two position checks, so the swap has to be finished
  // when Attack returns.
  test::AiOf(mimic)->Attack();
  EXPECT_TRUE(test::StandsAt(board, mimic, 2, 8));
  EXPECT_TRUE(test::StandsAt(board, hero, 2, 1));
  EXPECT_NE(mimic->SWF->root.Child("anim_clip").sequence, "attack");
  auto free = [mimic] { return !mimic->isBusy(); };
  EXPECT_TRUE(board.engine().RunUntil(free, 5));
}

// The cell the gator's next draw picks among the free floor cells beside the hero.
Location PredictedTarget(ManualBoard& board, const std::vector<Location>& free) {
  // Drawing from a copy leaves the engine's stream where it was, so the gator's own draw gives the
  // same index. The list must be in the game's order: with two cells, index 0 is the left one and
  // index 1 the upper one.
  EngineRandom copy = board.engine().random;
  int index = copy.Range(0, static_cast<int>(free.size()));
  return free[static_cast<size_t>(index)];
}

TEST(HookTeleportBomb, GatorDropsALiveBombOnAFreeFloorCellBesideTheHero) {
  // Right of the hero is lava and below it a wardog: two cells are left, left and up.
  ManualBoard board({"", "", "", "", "", "......~"});
  board.PlaceHero(5, 5);
  Unit* gator = board.PlaceEnemy(UT::enemyBomb, 2, 5);
  board.PlaceEnemy(UT::enemyMelee, 5, 6);
  GameController& gc = board.gc();
  // Has to come before the attack; any draw in between would make the prediction wrong.
  const Location target = PredictedTarget(board, {{4, 5}, {5, 4}});
  ASSERT_TRUE(test::AttackNow(board, gator));

  Unit* bomb = board.At(target.x, target.y)->unit;
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->unitType, UT::bomb);
  EXPECT_EQ(bomb->x, target.x);
  EXPECT_EQ(bomb->y, target.y);
  // Shots pass over a unit that is no obstacle, which matches the attack checks with a bomb in the
  // line.
  EXPECT_FALSE(bomb->isObstacle);
  EXPECT_FALSE(bomb->canBeStunned);
  EXPECT_EQ(bomb->node()->name, "Bomb / " + std::to_string(bomb->ID));
  EXPECT_EQ(bomb->node()->localPosition, GameController::UnitPosition(target.x, target.y));
  EXPECT_EQ(bomb->sprite->spriteName, "bomb0");
  EXPECT_NE(bomb->bombBurnParticle, nullptr);
  // The bomb is built from parts, and the parts that move and hook it must point to the bomb
  // itself, not to a former owner.
  ASSERT_NE(bomb->moveUnit, nullptr);
  EXPECT_EQ(bomb->moveUnit->unit, bomb);
  ASSERT_NE(bomb->hookUnit, nullptr);
  EXPECT_EQ(bomb->hookUnit->unit, bomb);
  EXPECT_NE(bomb->pushUnit, nullptr);
  EXPECT_NE(bomb->stunUnit, nullptr);
  const Bomb* fuse = bomb->node()->GetComponent<Bomb>();
  ASSERT_NE(fuse, nullptr);
  // AttackNow runs frames but no turns, so the fuse has not ticked yet.
  EXPECT_EQ(fuse->bombTimer, 2);
  EXPECT_EQ(fuse->thrownByUnit, gator);
  EXPECT_EQ(fuse->unit, bomb);
  EXPECT_EQ(gator->bombThrown, bomb);
  // The flag, not the distance or a lack of cells, is what makes the next check say no.
  EXPECT_FALSE(gator->canThrowBomb);
  // New bombs are collected apart from the unit list until that list is refreshed.
  EXPECT_EQ(gc.bombsAdded, std::vector<Unit*>{bomb});
  EXPECT_FALSE(test::AiOf(gator)->CheckIfUnitCanAttack(true)) << "one bomb at a time";
  EXPECT_EQ(gc.playerHealth, 3) << "the bomb hurts when it blows, not when it lands";
}

TEST(HookTeleportBomb, ABombMadeFromTheObjectOfAUnitThatJustDiedIsListedOnce) {
  ManualBoard board;
  board.PlaceHero(5, 5);
  Unit* gator = board.PlaceEnemy(UT::enemyBomb, 2, 5);
  Unit* dog = board.PlaceEnemy(UT::enemyMelee, 8, 8);
  GameController& gc = board.gc();
  // Killed during the enemy turn: still listed until the list is refreshed.
  gc.StartCoroutine(gc.CoKillUnit(dog, Unit::DeathType::bomb));
  // Enough for the kill to give the object back, while the list of units still holds the wardog's
  // pointer.
  board.engine().RunFrames(2);
  ASSERT_TRUE(test::AttackNow(board, gator));
  // The refresh is where the danger lies: the same pointer is in the old list as the wardog and
  // among the added bombs.
  gc.UpdateUnitList();
  // A precondition: with a different object there could be no double entry, and the count below
  // would say nothing.
  ASSERT_EQ(gator->bombThrown, dog) << "the pool hands the wardog's object out again";
  EXPECT_EQ(std::count(gc.units.begin(), gc.units.end(), gator->bombThrown), 1);
}

}  // namespace
}  // namespace sh
