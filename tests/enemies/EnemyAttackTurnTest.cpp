/*
 * Plays whole enemy turns on hand-drawn boards, then judges them by the events recorded in
 * gc.events and by where units stand. The hand-built tests place the hero and enemies, start the
 * turn chain, and let RunEnemyTurn end the hero's turn and wait for the next one. The event list
 * keeps growing until a test clears it, so counts cover everything since the last clear. The
 * closing test instead plays seeded games and checks the state of the board rather than exact
 * outcomes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/EnumNames.h"
#include "enemies/AttackBoard.h"
#include "platform/engine/Log.h"
#include "world/HeadlessGame.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

using test::ManualBoard;
using UT = Unit::UnitType;
using AT = Unit::AbilityType;

int HeroTurnsBegun(const GameController& gc) {
  int n = 0;
  for (const BoardEvent& e : gc.events)
    if (e.kind == BoardEvent::Kind::turn && e.value == 1) ++n;
  return n;
}

// Ends the hero's turn and runs the enemies' one turn, up to the next hero turn's start
// (whether the hero can act in it or not) or the hero's death.
bool RunEnemyTurn(ManualBoard& board) {
  GameController& gc = board.gc();
  // The baseline is taken before the turn ends, so hero turns already on record don't satisfy the
  // wait. Clear gc.events before calling this, not while it runs, or the comparison loses its
  // meaning.
  const int begun = HeroTurnsBegun(gc);
  board.EndHeroTurn();
  // Death has to end the wait too: a killed hero may get no further turn, and the wait would use
  // up its 3000 frames.
  auto over = [&gc, begun] { return HeroTurnsBegun(gc) > begun || gc.player->isDead; };
  bool done = board.engine().RunUntil(over, 3000);
  board.engine().RunFrames(2);
  return done;
}

TEST(EnemyAttackTurn, AnEnemyWhoseTargetAnEarlierAttackMovedAwayMovesInstead) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(4, 5);
  Unit* medusa = board.PlaceEnemy(UT::enemyFlying, 4, 0);  // first in the list
  Unit* dog = board.PlaceEnemy(UT::enemyMelee, 5, 5);
  GameController& gc = board.gc();
  ASSERT_TRUE(board.StartTurns());
  // Shows that the dog could have struck before the medusa acted, so its missing attack later
  // comes from the swap and not from a bad starting position.
  ASSERT_TRUE(test::AiOf(dog)->CheckIfUnitCanAttack(false)) << "next to the hero at the start";
  gc.events.clear();
  LogCapture log;
  ASSERT_TRUE(RunEnemyTurn(board));
  EXPECT_TRUE(test::StandsAt(board, hero, 4, 0)) << "swapped away by the medusa";
  EXPECT_TRUE(test::StandsAt(board, medusa, 4, 5));
  EXPECT_EQ(test::DamageFrom(gc, dog), 0);
  EXPECT_EQ(test::CountEvents(gc, BoardEvent::Kind::move, dog->ID), 1) << "it moves instead";
  EXPECT_EQ(test::CountEvents(gc, BoardEvent::Kind::move, medusa->ID), 1) << "only the swap";
  EXPECT_TRUE(log.Contains("Attacking with: " + medusa->node()->name + " (enemyFlying)"));
  EXPECT_FALSE(log.Contains("Attacking with: " + dog->node()->name));
  EXPECT_TRUE(board.IsHeroTurn() || board.RunToHeroTurn());
}

TEST(EnemyAttackTurn, AnEnemyThatAttacksDoesNotMoveAndOneThatMovesDoesNotAttack) {
  ManualBoard board;
  board.PlaceHero(4, 5);
  Unit* dog = board.PlaceEnemy(UT::enemyMelee, 5, 5);
  Unit* far = board.PlaceEnemy(UT::enemyMelee, 4, 7);
  GameController& gc = board.gc();
  ASSERT_TRUE(board.StartTurns());
  gc.events.clear();
  ASSERT_TRUE(RunEnemyTurn(board));
  EXPECT_EQ(test::DamageFrom(gc, dog), 1);
  EXPECT_EQ(test::CountEvents(gc, BoardEvent::Kind::move, dog->ID), 0);
  // The far wardog steps next to the hero and waits for the next turn to strike.
  EXPECT_TRUE(test::StandsAt(board, far, 4, 6));
  EXPECT_EQ(test::DamageFrom(gc, far), 0);
  EXPECT_EQ(gc.playerHealth, 2);
}

TEST(EnemyAttackTurn, LeaperPushesAHeroNextToItAndLeapsOtherwise) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(4, 5);
  Unit* pusher = board.PlaceEnemy(UT::enemyLeaper, 3, 5);
  Unit* jumper = board.PlaceEnemy(UT::enemyLeaper, 8, 0);
  GameController& gc = board.gc();
  ASSERT_TRUE(board.StartTurns());
  gc.events.clear();
  ASSERT_TRUE(RunEnemyTurn(board));
  int pushes = 0;
  for (const BoardEvent& e : gc.events)
    if (e.kind == BoardEvent::Kind::push && e.unitId == pusher->ID && e.otherId == hero->ID)
      ++pushes;
  EXPECT_EQ(pushes, 1);
  EXPECT_EQ(test::CountEvents(gc, BoardEvent::Kind::stun, hero->ID), 1) << "driven to the edge";
  std::vector<BoardEvent> leaps;
  for (const BoardEvent& e : gc.events)
    if (e.kind == BoardEvent::Kind::move && e.unitId == jumper->ID) leaps.push_back(e);
  ASSERT_EQ(leaps.size(), 1u);
  // The longer side must be 2 and the shorter at most 1: offsets such as (2,0) or (-1,2) pass,
  // while (1,1) and (2,2) fail.
  const int across = std::abs(leaps[0].toX - leaps[0].x);
  const int down = std::abs(leaps[0].toY - leaps[0].y);
  EXPECT_EQ(std::max(across, down), 2);
  EXPECT_LE(std::min(across, down), 1);
}

TEST(EnemyAttackTurn, MimicSwitchesItsAttackEveryThirdEnemyTurn) {
  // Boxed in at (0,0) by a wall and the lying shield, the mimic can only ever attack.
  ManualBoard board({"", "#"});
  board.PlaceHero(3, 0);
  Unit* mimic = test::PlaceMimic(board, AT::meele, AT::ranged, 0, 0);
  board.PlacePiece(UT::shield, 1, 0);
  GameController& gc = board.gc();
  // Three hits of 1 are expected, so 10 leaves 7 and no death cuts the seven turns short.
  gc.playerHealth = 10;
  ASSERT_TRUE(board.StartTurns());
  std::vector<int> hits;
  for (int turn = 0; turn < 7; ++turn) {
    // Clearing per turn makes each entry of hits that turn's damage and not a running total.
    gc.events.clear();
    ASSERT_TRUE(RunEnemyTurn(board)) << "enemy turn " << turn + 1;
    hits.push_back(test::DamageFrom(gc, mimic));
    EXPECT_TRUE(test::StandsAt(board, mimic, 0, 0));
  }
  // Turns 1 to 3 use meele, which can't reach the hero three cells away; turns 4 to 6 use ranged,
  // which hits over the shield piece; turn 7 is back to meele.
  EXPECT_EQ(hits, (std::vector<int>{0, 0, 0, 1, 1, 1, 0}));
}

TEST(EnemyAttackTurn, GatorThrowsBacksAwayAndItsBombBlowsTwoTurnsLater) {
  // Walls leave the hero one free cell, (4,5), for the bomb.
  ManualBoard board({"", "", "", "", ".....#", "......#", ".....#"});
  Unit* hero = board.PlaceHero(5, 5);
  Unit* gator = board.PlaceEnemy(UT::enemyBomb, 2, 5);
  GameController& gc = board.gc();
  // With 1 health left, a single point of bomb damage is enough to kill.
  gc.playerHealth = 1;
  ASSERT_TRUE(board.StartTurns());

  ASSERT_TRUE(RunEnemyTurn(board));
  Unit* bomb = board.At(4, 5)->unit;
  ASSERT_NE(bomb, nullptr);
  ASSERT_EQ(bomb->unitType, UT::bomb);
  EXPECT_TRUE(test::StandsAt(board, gator, 2, 5)) << "a throw is its action";

  ASSERT_TRUE(RunEnemyTurn(board));
  EXPECT_TRUE(test::StandsAt(board, gator, 1, 5)) << "as far from its bomb as one step goes";
  EXPECT_EQ(board.At(4, 5)->unit, bomb) << "one tick left";
  EXPECT_FALSE(hero->isDead);

  // Taken while the bomb still stands on its cell, since the damage event names its source by id
  // and the cell must be empty afterwards.
  const int bombId = bomb->ID;
  RunEnemyTurn(board);
  EXPECT_TRUE(hero->isDead);
  EXPECT_EQ(gc.playerDeathType, Unit::DeathType::bomb);
  bool hitByTheBomb = false;
  for (const BoardEvent& e : gc.events)
    hitByTheBomb = hitByTheBomb || (e.kind == BoardEvent::Kind::damage && e.otherId == bombId);
  EXPECT_TRUE(hitByTheBomb);
  EXPECT_EQ(board.At(4, 5)->unit, nullptr);
}

// The hero lets every turn pass; after each enemy turn the board must be whole and idle.
TEST(EnemyAttackTurn, SeededBoardsStayWholeThroughThirtyTurnsOfEveryKindAttacking) {
  PersistentDataManager::Instance().Init();
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Created anew for every seed, so each game must log attacks of its own.
    LogCapture log;
    HeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = seed, .depth = 7}, error)) << error;
    GameController& gc = game.gc();
    gc.playerHealth = 99;  // long enough to see every kind act
    int turns = 0;
    for (; turns < 30; ++turns) {
      gc.player->isBusy(false);
      if (!game.RunToHeroTurn()) break;
      test::ExpectBoardInvariant(gc);
      for (const Unit* u : gc.units) {
        EXPECT_TRUE(u == gc.player || !u->isBusy()) << u->node()->name << " left busy";
        EXPECT_EQ(std::count(gc.units.begin(), gc.units.end(), u), 1) << u->node()->name;
      }
    }
    // Stopping early is accepted only when the hero died or the game ended; otherwise the turn
    // chain got stuck.
    if (turns < 30) {
      EXPECT_TRUE(gc.player->isDead || gc.gameEnd) << "the turn chain stopped at turn " << turns;
    }
    int attacks = 0;
    // rfind with position 0 matches only at the start of the line, and the comparison adds 1 or 0.
    for (const std::string& line : log.Lines()) attacks += line.rfind("Attacking with: ", 0) == 0;
    EXPECT_GT(attacks, 0);
  }
}

}  // namespace
}  // namespace sh
