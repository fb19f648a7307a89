#include <gtest/gtest.h>

#include "board/Bomb.h"
#include "board/StunUnit.h"
#include "platform/engine/Log.h"
#include "player/TutorialController.h"
#include "player/UIController.h"
#include "support/ManualBoard.h"

namespace sh {
namespace {

using test::ManualBoard;
using UT = Unit::UnitType;

// The farthest enemy is placed first, so moving in order of placement would fail. The expected
// order is (2, 0), (4, 4), (9, 9).
TEST(TurnEngine, HeroTurnThenEnemiesMoveNearestFirstThenHeroAgain) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(0, 0);
  Unit* far = board.PlaceEnemy(UT::enemyWaller, 9, 9);
  Unit* near = board.PlaceEnemy(UT::enemyWaller, 2, 0);
  Unit* mid = board.PlaceEnemy(UT::enemyWaller, 4, 4);
  ASSERT_TRUE(board.StartTurns());
  EXPECT_TRUE(hero->isBusy());

  LogCapture log;
  board.EndHeroTurn();
  ASSERT_TRUE(board.RunToHeroTurn());
  std::vector<std::string> moves;
  for (const auto& line : log.Lines())
    if (line.rfind("Moving: ", 0) == 0) moves.push_back(line);
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_NE(moves[0].find(near->node()->name), std::string::npos);
  EXPECT_NE(moves[1].find(mid->node()->name), std::string::npos);
  EXPECT_NE(moves[2].find(far->node()->name), std::string::npos);
  EXPECT_TRUE(log.Contains("Leftover enemies after turn: 3"));
  test::ExpectBoardInvariant(board.gc());
}

// The sum is 59 frames, with 0.25 s taking 15. Another enemy would add 14, so a change to any wait
// in the loop shows up here as a different total.
TEST(TurnEngine, EnemyTurnTakesTheQuarterSecondStepsAndOneMovePerEnemy) {
  ManualBoard board;
  board.PlaceHero(0, 0);
  board.PlaceEnemy(UT::enemyWaller, 5, 5);
  board.PlaceEnemy(UT::enemyWaller, 6, 6);
  ASSERT_TRUE(board.StartTurns());
  uint64_t start = board.engine().scheduler.Frame();
  board.EndHeroTurn();
  ASSERT_TRUE(board.RunToHeroTurn());
  // The hero's turn ends a frame after its action, then a 0.25 s step, two 0.21 s enemy
  // steps (13 frames each, and the turn sees each step end one frame later) and the
  // 0.25 s step back to the hero.
  EXPECT_EQ(board.engine().scheduler.Frame() - start, 1u + 15u + 14u + 14u + 15u);
}

// A unit that keeps canAct would hold the enemy phase open for ever. The guard breaks out, so the
// hero's turn never returns and RunToHeroTurn is expected to give up after 600 frames.
TEST(TurnEngine, BombThatCannotTickTripsTheOuterLoopGuard) {
  ManualBoard board;
  board.PlaceHero(0, 0);
  board.PlaceEnemy(UT::enemyWaller, 5, 5);
  board.PlacePiece(UT::bomb, 3, 3);  // no fuse component: it keeps its canAct
  ASSERT_TRUE(board.StartTurns());
  LogCapture log;
  board.EndHeroTurn();
  EXPECT_FALSE(board.RunToHeroTurn(600));
  EXPECT_TRUE(log.Contains("Endless loop detected in outer act phase! Units that can act: 1"));
  EXPECT_FALSE(board.engine().scheduler.IsRunning(board.gc().NextTurnCoroutine))
      << "the guard ends the turn without starting another";
}

// The first two lost turns in a row are free; the third and fourth cost a heart each, hence 3, 3,
// 2, 1. The flag is set directly, and the hero's lost turns pass without EndHeroTurn being called.
// One turn without a stun puts the counter back to 0.
TEST(TurnEngine, HeroStunnedThreeTurnsRunningLosesHealthOnTheThird) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(0, 0);
  board.PlaceEnemy(UT::enemyWaller, 9, 9);
  GameController& gc = board.gc();
  gc.playerHealth = 3;
  ASSERT_TRUE(board.StartTurns());
  auto enemyTurn = [&] { return !gc.isPlayerTurn; };
  auto heroTurn = [&] { return gc.isPlayerTurn; };
  board.EndHeroTurn();
  const int expected[] = {3, 3, 2, 1};
  for (int turn = 0; turn < 4; ++turn) {
    hero->isStunned = true;  // struck again before its next turn
    ASSERT_TRUE(board.engine().RunUntil(enemyTurn, 600));
    ASSERT_TRUE(board.engine().RunUntil(heroTurn, 600));
    EXPECT_EQ(gc.stunCounter, turn + 1);
    EXPECT_EQ(gc.playerHealth, expected[turn]) << "stunned turn " << turn + 1;
    EXPECT_TRUE(gc.playerWasStunnedOnLastTurn);
    EXPECT_FALSE(hero->isStunned) << "the lost turn ends the stun";
  }
  // A turn without a stun breaks the run of lost turns.
  ASSERT_TRUE(board.RunToHeroTurn());
  EXPECT_EQ(gc.stunCounter, 0);
  EXPECT_FALSE(gc.playerWasStunnedOnLastTurn);
}

TEST(TurnEngine, DeadHeroEndsTheRunOnce) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(0, 0);
  board.PlaceEnemy(UT::enemyWaller, 9, 9);
  ASSERT_TRUE(board.StartTurns());
  LogCapture log;
  hero->isDead = true;
  board.EndHeroTurn();
  board.engine().RunFrames(200);
  EXPECT_TRUE(board.gc().gameEnd);
  EXPECT_EQ(log.Count("Run ended — win: False"), 1u);
  EXPECT_EQ(log.Count("Turn started"), 1u) << "no turn after the end";
}

// The list starts as a, hero, b, c. The update drops the dead b, keeps a and c in order, moves the
// hero behind them and appends the waiting bomb, then empties bombsAdded. New bombs therefore come
// after the hero in the list.
TEST(TurnEngine, UnitListKeepsOrderThenHeroThenNewBombs) {
  ManualBoard board;
  GameController& gc = board.gc();
  Unit* a = board.PlaceEnemy(UT::enemyMelee, 1, 1);
  Unit* hero = board.PlaceHero(0, 0);
  Unit* b = board.PlaceEnemy(UT::enemyArcher, 2, 2);
  Unit* c = board.PlaceEnemy(UT::enemyRam, 3, 3);
  Unit* bomb = board.PlacePiece(UT::bomb, 4, 4);
  gc.units.pop_back();  // a bomb thrown this turn waits in bombsAdded
  gc.bombsAdded.push_back(bomb);
  b->isDead = true;
  board.At(2, 2)->unit = nullptr;
  gc.UpdateUnitList();
  EXPECT_EQ(gc.units, (std::vector<Unit*>{a, c, hero, bomb}));
  EXPECT_TRUE(gc.bombsAdded.empty());
}

// A shield waiting to be picked up counts as a leftover enemy, so the run goes on although no real
// enemy is on the board.
TEST(TurnEngine, ShieldOnTheGroundKeepsTheBoardFromClearing) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(0, 0);
  hero->hasShield = false;
  board.PlacePiece(UT::shield, 5, 5);
  ASSERT_TRUE(board.StartTurns());
  LogCapture log;
  board.EndHeroTurn();
  ASSERT_TRUE(board.RunToHeroTurn());
  EXPECT_TRUE(log.Contains("Leftover enemies after turn: 1"));
  EXPECT_FALSE(board.gc().gameEnd);
}

// Starting the turns is enough to trigger this; no move is made. The dash ends in the same step,
// as it belongs to a hero without a shield.
TEST(TurnEngine, LoneWallerHandsTheShieldBack) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(0, 0);
  hero->hasShield = false;
  hero->isDashing = true;
  board.PlaceEnemy(UT::enemyWaller, 5, 5);
  LogCapture log;
  ASSERT_TRUE(board.StartTurns());
  EXPECT_TRUE(hero->hasShield);
  EXPECT_FALSE(hero->isDashing);
  EXPECT_TRUE(log.Contains("Last enemy is a waller — restoring player shield"));
}

// At the tutorial's starting step the enemy turn passes without a move; at step 8 the same enemy
// acts.
TEST(TurnEngine, TutorialEnemiesActOnlyAtTheirSteps) {
  ManualBoard board({}, "tutorial");
  board.PlaceHero(0, 0);
  board.PlaceEnemy(UT::enemyWaller, 5, 5);
  GameController& gc = board.gc();
  ASSERT_TRUE(board.StartTurns());
  LogCapture log;
  board.EndHeroTurn();
  ASSERT_TRUE(board.RunToHeroTurn());
  EXPECT_FALSE(log.Contains("Moving: "));

  gc.tutorialController->tutorialStep = 8;
  board.EndHeroTurn();
  ASSERT_TRUE(board.RunToHeroTurn());
  EXPECT_TRUE(log.Contains("Moving: "));
}

TEST(TurnEngine, StunnedEnemySitsOutThenRecovers) {
  ManualBoard board;
  board.PlaceHero(0, 0);
  Unit* enemy = board.PlaceEnemy(UT::enemyWaller, 5, 5);
  ASSERT_TRUE(board.StartTurns());
  enemy->stunUnit->StartCoroutine(enemy->stunUnit->CoToggleStun(enemy, true));
  EXPECT_TRUE(enemy->isStunned);
  EXPECT_EQ(enemy->stunUnit->stunTimer, 1);
  // Stunned in the hero's turn: sits out the next two enemy turns.
  for (int turn = 0; turn < 2; ++turn) {
    // A new capture for each turn, so a move is reported against the turn it happened in.
    LogCapture log;
    board.EndHeroTurn();
    ASSERT_TRUE(board.RunToHeroTurn());
    EXPECT_FALSE(log.Contains("Moving: ")) << "enemy turn " << turn + 1;
  }
  EXPECT_FALSE(enemy->isStunned);
  LogCapture log;
  board.EndHeroTurn();
  ASSERT_TRUE(board.RunToHeroTurn());
  EXPECT_TRUE(log.Contains("Moving: "));
}

// The hero hooks the wardog beside it: pulled past the hero, it shoves a lit bomb on into the
// lava. The bomb sinks after the hero's turn has ended, still listed; the bomber then throws,
// and the pool hands its new bomb the sunk one's object. A unit that died takes no part in the
// enemy turn, so the new bomb waits for its first tick instead of hanging the turn.
TEST(TurnEngine, AUnitThatSankAsTheHerosTurnEndedNeverActsWhenItsObjectComesBack) {
  ManualBoard board({"......~.~."});
  GameController& gc = board.gc();
  Unit* hero = board.PlaceHero(5, 0);
  Unit* dog = board.PlaceEnemy(UT::enemyMelee, 4, 0);
  Unit* bomber = board.PlaceEnemy(UT::enemyBomb, 5, 3);
  Unit* lit = board.PlacePiece(UT::bomb, 6, 0);
  auto* fuse = lit->node()->AddComponent<Bomb>();
  fuse->unit = lit;
  fuse->gc = &gc;
  ASSERT_TRUE(board.StartTurns());

  LogCapture log;
  gc.uiController->ToggleHook();
  ASSERT_TRUE(board.input().TapCell(4, 0));
  ASSERT_TRUE(board.RunToHeroTurn()) << "the enemy turn never ended";
  EXPECT_FALSE(log.Contains("Endless loop detected"));
  EXPECT_TRUE(dog->isDead);
  EXPECT_EQ(hero->x, 4);
  ASSERT_FALSE(bomber->canThrowBomb) << "the bomber should have thrown";
  std::vector<Unit*> bombs;
  for (Unit* u : gc.units)
    if (u->unitType == UT::bomb && !u->isDead) bombs.push_back(u);
  ASSERT_EQ(bombs.size(), 1u) << "the new bomb, listed once";
  ASSERT_NE(bombs[0]->node()->GetComponent<Bomb>(), nullptr);
  EXPECT_EQ(bombs[0]->node()->GetComponent<Bomb>()->bombTimer, 2) << "not ticked yet";
  test::ExpectBoardInvariant(gc);
}

}  // namespace
}  // namespace sh
