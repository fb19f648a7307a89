/*
 * Slides units over pictured boards and checks where they stop and what the cells do to them:
 * walls, lava, runes, cracks, spikes, other units and the tutorial's marked cells. HazardBoard
 * builds the board from rows of characters, Slide starts a move with a direction and a power, and
 * Settle runs frames until it has finished. ExpectSettled then checks the whole board, so an error
 * that leaves a unit busy or a cell pointing at the wrong unit fails even where no single
 * assertion looks. The last test repeats this with random moves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "board/Bomb.h"
#include "board/SpikeWall.h"
#include "board/StunUnit.h"
#include "platform/engine/Log.h"
#include "player/TutorialController.h"
#include "support/HazardBoard.h"

namespace sh {
namespace {

using test::HazardBoard;
using UT = Unit::UnitType;
using Dir = Unit::MoveDir;

// One slide and its outcome. In rows the first index is y and the second x, and cells outside the
// picture are plain floor up to the edge of the board. The end cell has two meanings: for a
// survivor it is where the unit stands, for a dead one it is the cell that must have been left
// empty.
struct SlideCase {
  const char* name;
  std::vector<std::string> rows;
  UT kind;
  int x, y;
  Dir dir;
  int power;
  int endX, endY;
  bool stunned;
  bool dead;
};

// GoogleTest finds this by name lookup and prints the case's name on failure; without it the
// struct would appear as raw bytes.
void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

class Slides : public testing::TestWithParam<SlideCase> {};

TEST_P(Slides, EndWhereTheCellsSay) {
  const SlideCase& c = GetParam();
  HazardBoard board(c.rows);
  // The hero waits in the far corner, since the controller needs one but it must not meet the
  // slide.
  board.PlaceHero(9, 9);
  Unit* u = board.PlaceEnemy(c.kind, c.x, c.y);
  board.Slide(u, c.dir, c.power);
  ASSERT_TRUE(board.Settle());
  EXPECT_EQ(u->isDead, c.dead);
  if (!c.dead) {
    EXPECT_EQ(u->x, c.endX);
    EXPECT_EQ(u->y, c.endY);
    EXPECT_EQ(u->isStunned, c.stunned);
  } else {
    EXPECT_EQ(board.At(c.endX, c.endY)->unit, nullptr) << "the dead leave their cell";
  }
  test::ExpectSettled(board.gc());
}

// Each step uses one power. In ".>......" power 3 reaches the rune at x 1 with 2 left, which
// doubles to 4 and ends at x 5. The rune across the way turns those 2 steps downward without
// doubling them, so the end is (1, 2). Being blocked with power left stuns, whereas power 0 does
// nothing. The letters L and T are both spike walls, but only L has its spikes toward a unit
// coming from the left. Case names become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Movement, Slides,
    testing::Values(
        SlideCase{"PowerThreeTowardAWallTwoAwayStepsOnceAndIsStunned",
                  {"..#"},
                  UT::enemyMelee,
                  0,
                  0,
                  Dir::right,
                  3,
                  1,
                  0,
                  true,
                  false},
        SlideCase{"AgainstTheBoardEdgeStaysAndIsStunned",
                  {".."},
                  UT::enemyMelee,
                  0,
                  0,
                  Dir::left,
                  2,
                  0,
                  0,
                  true,
                  false},
        SlideCase{"FlyerCrossesLavaUnharmed",
                  {".~~.."},
                  UT::enemyFlying,
                  0,
                  0,
                  Dir::right,
                  3,
                  3,
                  0,
                  false,
                  false},
        SlideCase{"WalkerStepsIntoLavaAndDies",
                  {".~.."},
                  UT::enemyMelee,
                  0,
                  0,
                  Dir::right,
                  3,
                  1,
                  0,
                  false,
                  true},
        SlideCase{"RuneAlongTheWayDoublesWhatIsLeft",
                  {".>......"},
                  UT::enemyMelee,
                  0,
                  0,
                  Dir::right,
                  3,
                  5,
                  0,
                  false,
                  false},
        SlideCase{"RuneAcrossTheWayTurnsTheRest",
                  {".v", "..", ".."},
                  UT::enemyMelee,
                  0,
                  0,
                  Dir::right,
                  3,
                  1,
                  2,
                  false,
                  false},
        SlideCase{"FlyerIgnoresRunes",
                  {".v.."},
                  UT::enemyFlying,
                  0,
                  0,
                  Dir::right,
                  3,
                  3,
                  0,
                  false,
                  false},
        SlideCase{
            "SpikedFaceKills", {"..L"}, UT::enemyMelee, 0, 0, Dir::right, 3, 1, 0, false, true},
        SlideCase{"PlainFaceOfASpikeWallOnlyStuns",
                  {"..T"},
                  UT::enemyMelee,
                  0,
                  0,
                  Dir::right,
                  3,
                  1,
                  0,
                  true,
                  false},
        SlideCase{
            "PowerZeroStaysPut", {"..."}, UT::enemyMelee, 1, 0, Dir::right, 0, 1, 0, false, false}),
    [](const testing::TestParamInfo<SlideCase>& info) { return info.param.name; });

TEST(Movement, RuneAtTheEndOfAMoveOnlyTurns) {
  HazardBoard board({".v.."});
  board.PlaceHero(9, 9);
  Unit* u = board.PlaceEnemy(UT::enemyMelee, 0, 0);
  // Power 1 is spent on reaching the rune, so there is nothing left to double or redirect and the
  // unit stays at (1, 0).
  board.Slide(u, Dir::right, 1);
  ASSERT_TRUE(board.Settle());
  EXPECT_EQ(u->x, 1);
  EXPECT_EQ(u->y, 0);
  // Stepping on turns the rune a quarter clockwise; the empty follow-on move ends there.
  EXPECT_EQ(board.At(1, 0)->runeDir, Tile::RuneDir::left);
  test::ExpectSettled(board.gc());
}

TEST(Movement, LeavingACrackedCellTurnsItIntoLava) {
  HazardBoard board({"c.."});
  board.PlaceHero(9, 9);
  Unit* u = board.PlaceEnemy(UT::enemyMelee, 0, 0);
  Unit* flyer = board.PlaceEnemy(UT::enemyFlying, 0, 2);
  // The flyer's cell lies below the picture and is cracked here by hand. Cracking leaves the type
  // as floor; only a walker leaving the cell turns it into lava.
  board.At(0, 2)->Crack();
  board.Slide(u, Dir::right, 2);
  board.Slide(flyer, Dir::right, 2);
  ASSERT_TRUE(board.Settle());
  EXPECT_EQ(board.At(0, 0)->type, Tile::Type::lava);
  EXPECT_EQ(u->x, 2);
  EXPECT_FALSE(u->isDead);
  EXPECT_EQ(board.At(0, 2)->type, Tile::Type::floor) << "airborne units do not crack floor";
  test::ExpectSettled(board.gc());
}

// Two equal rows run side by side: the enemy dies at the spikes and the wall keeps them, while the
// shield survives, drops at x 1 and strips the wall.
TEST(Movement, SpikedFaceStaysAfterAKillButAShieldBreaksIt) {
  HazardBoard board({"..L", "..L"});
  Unit* hero = board.PlaceHero(9, 9);
  Unit* victim = board.PlaceEnemy(UT::enemyMelee, 0, 0);
  Unit* shield = board.PlaceFlyingShield(0, 1);
  // The shield is out on the board, so the hero must not hold one as well.
  hero->hasShield = false;
  board.Slide(victim, Dir::right, 3);
  board.Slide(shield, Dir::right, 3);
  ASSERT_TRUE(board.Settle());

  EXPECT_TRUE(victim->isDead);
  EXPECT_TRUE(board.At(2, 0)->isSpikeWall);
  EXPECT_TRUE(board.At(2, 0)->spikeSpriteLeft->enabled);

  EXPECT_FALSE(shield->isDead);
  EXPECT_EQ(shield->x, 1);
  EXPECT_FALSE(shield->isFlying);
  EXPECT_EQ(shield->sprite->spriteName, "shield");
  auto* broken = board.At(2, 1)->node()->GetComponent<SpikeWall>();
  EXPECT_FALSE(broken->hasSpikesLeft);
  EXPECT_FALSE(board.At(2, 1)->isSpikeWall);
  EXPECT_FALSE(board.At(2, 1)->spikeSpriteLeft->enabled);
  // Having lost its only spikes, the cell is renamed as an ordinary wall.
  EXPECT_EQ(board.At(2, 1)->node()->name, "Wall 2/1");
  test::ExpectSettled(board.gc());
}

TEST(Movement, ShieldAtTheBoardEdgeDropsWithoutAStun) {
  HazardBoard board({});
  Unit* hero = board.PlaceHero(5, 5);
  Unit* shield = board.PlaceFlyingShield(0, 0);
  hero->hasShield = false;
  board.gc().killChain = 2;
  board.Slide(shield, Dir::left, 2);
  ASSERT_TRUE(board.Settle());
  EXPECT_FALSE(shield->isStunned);
  EXPECT_FALSE(shield->isFlying);
  EXPECT_EQ(shield->sprite->spriteName, "shield");
  EXPECT_EQ(board.gc().killChain, 1) << "every landing of the shield drains a point";
  test::ExpectSettled(board.gc());
}

// Both shields end over the lava at x 2, one because its power runs out and the other because the
// wall at x 3 stops it. The meter goes from 3 to 1, one point for each landing, and neither loss
// is counted as a kill or shown as a drowning.
TEST(Movement, ShieldLandingInLavaIsLostWithoutFeedingTheChain) {
  HazardBoard board({"..~", "..~#"});
  Unit* hero = board.PlaceHero(5, 5);
  hero->hasShield = false;
  Unit* flight = board.PlaceFlyingShield(0, 0);
  Unit* bounce = board.PlaceFlyingShield(0, 1);
  board.gc().killChain = 3;
  board.Slide(flight, Dir::right, 2);  // comes down over the lava
  board.Slide(bounce, Dir::right, 5);  // hits the wall while over the lava
  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(flight->isDead);
  EXPECT_TRUE(bounce->isDead);
  EXPECT_EQ(board.CountSpawned("drown"), 0);
  EXPECT_EQ(board.gc().killChain, 1) << "two landings drain, the losses add nothing";
  test::ExpectSettled(board.gc());
}

// The hero lands on (2, 1). The walker at (2, 0) is next to it and is stunned, the flyer at (3, 1)
// falls into the lava below it, and the enemy at (4, 1) is two cells away and untouched.
TEST(Movement, HookImpactStunsTheRingAndDropsFlyersIntoLava) {
  HazardBoard board({"...", "...~", "...~"});
  Unit* hero = board.PlaceHero(0, 1);
  Unit* walker = board.PlaceEnemy(UT::enemyMelee, 2, 0);
  Unit* flyer = board.PlaceEnemy(UT::enemyFlying, 3, 1);
  Unit* dazed = board.PlaceEnemy(UT::enemyMelee, 1, 2);
  Unit* far = board.PlaceEnemy(UT::enemyMelee, 4, 1);
  board.gc().isPlayerTurn = true;
  board.gc().killChain = 2;
  dazed->isStunned = true;
  // A timer of 0 on a unit that is already stunned makes a renewed stun visible, because the value
  // would change.
  dazed->stunUnit->stunTimer = 0;
  hero->isFlying = true;  // pulled through the air by its hook
  board.Slide(hero, Dir::right, 2);
  ASSERT_TRUE(board.Settle());

  EXPECT_EQ(hero->x, 2);
  EXPECT_FALSE(hero->isFlying);
  EXPECT_TRUE(walker->isStunned);
  EXPECT_TRUE(flyer->isDead);
  EXPECT_EQ(dazed->stunUnit->stunTimer, 0) << "a stunned unit is not stunned anew";
  EXPECT_FALSE(far->isStunned);
  EXPECT_EQ(board.CountAchievements("flyingLeap"), 1);
  // From 2 the flyer's death gives 3. Had the landing drained a point as an ordinary hero move
  // does, the result would be 2.
  EXPECT_EQ(board.gc().killChain, 3) << "a hook landing does not drain; the kill fills";
  test::ExpectSettled(board.gc());
}

TEST(Movement, BarrelRollsUntilBlockedThenExplodes) {
  HazardBoard board({".....#", "......"});
  board.PlaceHero(9, 9);
  Unit* rolling = board.PlaceBarrel(0, 0);
  Unit* second = board.PlaceBarrel(0, 1);
  Unit* target = board.PlaceEnemy(UT::enemyMelee, 3, 1);
  // Power 99 is more than the board is wide, so only an obstacle can end the roll. The first
  // barrel stops at x 4 before the wall, the second at x 2 before the enemy, and both cells must
  // be empty after the blast.
  board.Slide(rolling, Dir::right, 99);
  board.Slide(second, Dir::right, 99);
  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(rolling->isDead);
  EXPECT_TRUE(second->isDead);
  EXPECT_TRUE(target->isStunned);
  EXPECT_EQ(target->x, 3) << "a barrel stuns what it hits and does not push it";
  EXPECT_EQ(board.At(4, 0)->unit, nullptr);
  EXPECT_EQ(board.At(2, 1)->unit, nullptr);
  test::ExpectSettled(board.gc());
}

// The hero goes from x 6 to 5 and 4, then trades places with the hooker at 3, which ends on 4.
// That exchange costs one step like any other, so the remaining two of the 5 lead to x 1.
TEST(Movement, PulledUnitPassesItsHookerAndGoesOn) {
  HazardBoard board({});
  Unit* hooker = board.PlaceEnemy(UT::enemyHook, 3, 0);
  Unit* hero = board.PlaceHero(6, 0);
  // Both fields are needed for the exchange: isPassable on the one that pulls and hookedBy on the
  // one being pulled. The flag must be cleared after the pass, or others could walk through the
  // hooker.
  hooker->isPassable = true;
  hero->hookedBy = hooker;
  board.Slide(hero, Dir::left, 5);
  ASSERT_TRUE(board.Settle());
  EXPECT_FALSE(hooker->isPassable);
  EXPECT_EQ(hooker->x, 4) << "the hooker takes the cell the hero came from";
  EXPECT_EQ(hero->x, 1);
  EXPECT_FALSE(hero->isStunned);
  test::ExpectSettled(board.gc());
}

// The flyer moves from x 2 to 1 and the hero takes its old cell, which is lava. The swap must
// therefore apply the hazard to the unit that was moved aside, and the flyer still continues to
// the edge at x 0.
TEST(Movement, PassByOntoLavaKillsTheWalkerNotTheFlyer) {
  HazardBoard board({"..~"});
  Unit* hero = board.PlaceHero(1, 0);
  Unit* flyer = board.PlaceEnemy(UT::enemyFlying, 2, 0);
  hero->isPassable = true;
  flyer->hookedBy = hero;
  board.Slide(flyer, Dir::left, 99);
  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(hero->isDead) << "the hero was swapped onto the lava the flyer hovered over";
  EXPECT_FALSE(flyer->isDead);
  EXPECT_EQ(flyer->x, 0);
  test::ExpectSettled(board.gc());
}

// Of the 4 power, one step leads to x 1 and the next onto the shield at x 2; the rest is dropped.
// The meter starts at 0 and ends at 1, so this kind of pickup feeds it.
TEST(Movement, HeroDashingIntoTheShieldPicksItUpAndStepsIn) {
  HazardBoard board({});
  Unit* hero = board.PlaceHero(0, 0);
  Unit* shield = board.PlacePiece(UT::shield, 2, 0);
  hero->hasShield = false;
  hero->isDashing = true;
  board.gc().isPlayerTurn = true;
  board.Slide(hero, Dir::right, 4);
  board.engine().RunFrames(14);  // one step, the meeting, and most of the 0.2 s release
  // Still busy during the release, so no new input can start before the pickup has finished.
  EXPECT_TRUE(hero->isBusy());
  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(hero->hasShield);
  EXPECT_FALSE(hero->isDashing);
  EXPECT_TRUE(shield->isDead);
  EXPECT_EQ(hero->x, 2) << "the pickup ends the dash on the shield's cell";
  EXPECT_EQ(board.gc().killChain, 1);
  // The picked-up shield must also leave the unit list, not just be marked dead.
  EXPECT_EQ(std::count(board.gc().units.begin(), board.gc().units.end(), shield), 0);
  test::ExpectSettled(board.gc());
}

// Here the shield comes to the hero, not the hero to the shield. It is caught instead of passing
// by, although the hero is passable, and the meter stays at 0, unlike after a dash.
TEST(Movement, ShieldPulledBackIsCaughtWithoutFeedingTheChain) {
  HazardBoard board({});
  Unit* hero = board.PlaceHero(0, 0);
  Unit* shield = board.PlacePiece(UT::shield, 3, 0);
  hero->hasShield = false;
  hero->isPassable = true;
  shield->hookedBy = hero;
  board.Slide(shield, Dir::left, 99);
  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(hero->hasShield);
  EXPECT_TRUE(shield->isDead);
  EXPECT_FALSE(hero->isPassable);
  EXPECT_EQ(board.gc().killChain, 0);
  EXPECT_EQ(board.At(1, 0)->unit, nullptr);
  test::ExpectSettled(board.gc());
}

// Up lowers y, so step 4 leads from (1, 8) to (1, 6). Step 11 needs (3, 1) and step 26 needs (2,
// 8): with power 1 the hero stops a cell short, the step stays and the player may tap again.
TEST(Movement, TutorialStepsWaitForTheHeroToStandOnTheirCell) {
  struct Case {
    int step;
    int fromX, fromY, power;
    Dir dir;
    int expectStep;
    bool tapsAgain;
  } cases[] = {{4, 1, 8, 2, Dir::up, 5, false},     {11, 1, 1, 2, Dir::right, 12, false},
               {11, 1, 1, 1, Dir::right, 11, true}, {19, 8, 6, 2, Dir::up, 20, false},
               {26, 4, 8, 2, Dir::left, 27, false}, {26, 4, 8, 1, Dir::left, 26, true}};
  for (const Case& c : cases) {
    HazardBoard board({}, "tutorial");
    Unit* hero = board.PlaceHero(c.fromX, c.fromY);
    TutorialController* tutorial = board.scene().tutorial;
    tutorial->tutorialStep = c.step;
    // Switched off first, so that finding it on afterwards shows the move gave the input back.
    board.gc().canTap = false;
    board.Slide(hero, c.dir, c.power);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(tutorial->tutorialStep, c.expectStep) << "step " << c.step;
    if (c.tapsAgain) {
      EXPECT_TRUE(board.gc().canTap) << "step " << c.step;
    }
  }
}

// Three cells give three move events, one for each step, and the last carries the final row.
TEST(Movement, EveryStepIsReportedAndLogged) {
  HazardBoard board({});
  board.PlaceHero(9, 9);
  Unit* u = board.PlaceEnemy(UT::enemyMelee, 0, 0);
  // Started after the pieces are placed, so setup messages are not captured.
  LogCapture log;
  board.Slide(u, Dir::down, 3);
  ASSERT_TRUE(board.Settle());
  EXPECT_EQ(board.CountEvents(BoardEvent::Kind::move), 3);
  const BoardEvent& last = board.gc().events.back();
  EXPECT_EQ(last.toY, 3);
  EXPECT_TRUE(log.Contains("[CoMove] START " + u->node()->name + " | dir: down | power: 3"));
  EXPECT_TRUE(log.Contains("finished moving | final pos: (0,3)"));
}

// Any mix of slides on a crowded board with every hazard settles with nobody left busy and
// every cell pointing at the unit that stands there.
TEST(Movement, RandomSlidesAlwaysSettleConsistently) {
  const std::vector<std::string> picture{"..~~..#...", ".>..c..L..", "..#..v..~.", "T....c...<",
                                         "...~~.....", ".^..#..R..", "..c....~~.", "#....<....",
                                         "..B...c...", ".....~...."};
  // The fixed seed replays the same rounds each time. The standard defines the output of mt19937
  // but not that of its distributions, so plain remainders keep the sequence equal on every
  // platform.
  std::mt19937 pick(20240611);
  for (int round = 0; round < 200; ++round) {
    HazardBoard board(picture);
    board.PlaceHero(0, 9);
    const UT kinds[] = {UT::enemyMelee, UT::enemyFlying, UT::enemyBlocker,
                        UT::enemyRam,   UT::enemyArcher, UT::enemyHook};
    std::vector<Unit*> pieces;
    for (int k = 0; k < 14; ++k) {
      int x = static_cast<int>(pick() % 10);
      int y = static_cast<int>(pick() % 10);
      Tile* t = board.At(x, y);
      // An unsuitable cell uses up its turn, so a round can have fewer than 14 pieces. The kind
      // follows from k: 3, 8 and 13 are bombs, 6 is a barrel, the rest are enemies.
      if (t->unit || t->type != Tile::Type::floor) continue;
      if (k % 5 == 3)
        pieces.push_back(board.PlaceBomb(x, y));
      else if (k % 7 == 6)
        pieces.push_back(board.PlaceBarrel(x, y));
      else
        pieces.push_back(board.PlaceEnemy(kinds[pick() % 6], x, y));
    }
    pieces.push_back(board.gc().player);
    // In the picture (5, 9) is lava, over which the shield can hover because it starts in flight.
    if (!board.At(5, 9)->unit) pieces.push_back(board.PlaceFlyingShield(5, 9));
    for (int move = 0; move < 16; ++move) {
      Unit* u = pieces[pick() % pieces.size()];
      // Dead units stay in pieces and are skipped when drawn, so a round may make fewer than 16
      // moves.
      if (u->isDead || u->isDying) continue;
      // About one bomb draw in three sets the fuse to its last tick and fires it, which brings
      // blasts into the mix as well as slides.
      if (u->unitType == UT::bomb && pick() % 3 == 0) {
        auto* fuse = u->node()->GetComponent<Bomb>();
        fuse->bombTimer = 1;
        fuse->UpdateTimer();
        ASSERT_TRUE(board.Settle()) << "round " << round << " blast " << move;
        test::ExpectSettled(board.gc());
        continue;
      }
      const Dir dir = static_cast<Dir>(pick() % 4);
      // A quarter of the moves run until something stops them, and the others have power 1 to 4.
      const int power = pick() % 4 == 0 ? 99 : static_cast<int>(pick() % 4) + 1;
      if (u == board.gc().player) u->isFlying = pick() % 3 == 0;  // now and then a hook flight
      board.Slide(u, dir, power);
      // Checking after each move, not once per round, names the exact move that left the board
      // inconsistent. The larger frame limit leaves room for long chains of effects.
      ASSERT_TRUE(board.Settle(6000)) << "round " << round << " move " << move;
      test::ExpectSettled(board.gc());
      // The hero's death ends the run, so the round stops here and the next starts on a fresh
      // board.
      if (board.gc().player->isDead) break;
    }
  }
}

}  // namespace
}  // namespace sh
