/*
 * Slides units along a board row and checks who moves, who is stunned and who dies when the slide
 * meets something. A typical test lays out cells as text from x 0, places units, starts a move
 * with Slide and runs the engine with Settle before reading positions, because moves play out over
 * frames. Plain bashes share one parameterised test fed by a table. The later tests cover turn
 * timing, thrown shields, bombs, runes that turn a unit back, and the push component's own
 * queries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/SpikeWall.h"
#include "player/PushUnit.h"
#include "support/HazardBoard.h"

namespace sh {
namespace {

using test::HazardBoard;
using UT = Unit::UnitType;
using Dir = Unit::MoveDir;

constexpr int kDead = -1;

struct Piece {
  UT kind;
  int x;
  int endX;  // kDead: it died
  // Compared only for a survivor; it is not read when endX is kDead.
  bool stunned;
};

// The hero bashes (or dashes) right along row 0 with `power`.
struct BashCase {
  // Becomes the last part of the generated test name, so it must be unique in the table and keep
  // to letters and digits.
  const char* name;
  std::string row;
  int heroX;
  // Cells the slide may cover. The run-up uses it up too: from 0 with power 2 and an enemy at 2,
  // one step reaches x 1 and one is left for the push.
  int power;
  bool dashing;
  std::vector<Piece> pieces;
  int heroEndX;  // kDead: the hero died
  // Compared even when the hero dies, so a kDead row must hold the right value as well.
  bool heroStunned;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BashCase's namespace;
// without it a failing case prints as raw bytes.
void PrintTo(const BashCase& c, std::ostream* os) { *os << c.name; }

class Bashes : public testing::TestWithParam<BashCase> {};

// Plays one table row. Units are created in table order and the shared index ties each pointer to
// its expected result, so both lists must stay parallel. Dead units are still read through their
// pointers.
TEST_P(Bashes, MoveStunAndKillAsTheLineAllows) {
  const BashCase& c = GetParam();
  HazardBoard board({c.row});
  Unit* hero = board.PlaceHero(c.heroX, 0);
  hero->hasShield = !c.dashing;
  hero->isDashing = c.dashing;
  // No turn loop runs in this test, so the flag that makes this the hero's turn is set by hand.
  board.gc().isPlayerTurn = true;
  std::vector<Unit*> units;
  for (const Piece& p : c.pieces) units.push_back(board.PlaceEnemy(p.kind, p.x, 0));

  board.Slide(hero, Dir::right, c.power);
  ASSERT_TRUE(board.Settle());

  EXPECT_EQ(hero->isDead, c.heroEndX == kDead);
  if (c.heroEndX != kDead) {
    EXPECT_EQ(hero->x, c.heroEndX);
  }
  EXPECT_EQ(hero->isStunned, c.heroStunned);
  for (size_t i = 0; i < units.size(); ++i) {
    const Piece& p = c.pieces[i];
    SCOPED_TRACE(testing::Message() << "piece " << i << " from x " << p.x);
    EXPECT_EQ(units[i]->isDead, p.endX == kDead);
    if (p.endX == kDead) continue;
    EXPECT_EQ(units[i]->x, p.endX);
    EXPECT_EQ(units[i]->isStunned, p.stunned);
  }
  test::ExpectSettled(board.gc());
}

// The rows contrast a run with an adjacent bash. On "...#" a hero at 0 with power 2 steps to 1 and
// stuns the enemy pinned at 2; from 1 with power 1 there is no run and nobody is stunned. In a
// line the stun lands on the unit that meets the obstacle: with enemies at 2 and 3 and a wall at
// 4, the one at 3. After a push that succeeds the hero takes the cell the enemy left, which kills
// it if a flyer was hovering there over lava.
INSTANTIATE_TEST_SUITE_P(
    Push, Bashes,
    testing::Values(BashCase{"RunUpPushesAndTheHeroFollows",
                             "......",
                             0,
                             2,
                             false,
                             {{UT::enemyMelee, 2, 3, false}},
                             2,
                             false},
                    BashCase{"RunUpIntoAnEnemyAgainstAWallStunsIt",
                             "...#",
                             0,
                             2,
                             false,
                             {{UT::enemyMelee, 2, 2, true}},
                             1,
                             false},
                    BashCase{"AdjacentBashAgainstAWallStunsNobody",
                             "...#",
                             1,
                             1,
                             false,
                             {{UT::enemyMelee, 2, 2, false}},
                             1,
                             false},
                    BashCase{"LineAgainstAWallStunsTheFarEndAfterARun",
                             "....#",
                             0,
                             2,
                             false,
                             {{UT::enemyMelee, 2, 2, false}, {UT::enemyArcher, 3, 3, true}},
                             1,
                             false},
                    BashCase{"LineIntoARaisedShieldStunsTheOneInFront",
                             ".......",
                             0,
                             2,
                             false,
                             {{UT::enemyMelee, 2, 2, true}, {UT::enemyBlocker, 3, 3, false}},
                             1,
                             false},
                    BashCase{"BashingARaisedShieldStunsTheHero",
                             ".......",
                             0,
                             1,
                             false,
                             {{UT::enemyBlocker, 1, 1, false}},
                             0,
                             true},
                    BashCase{"WholeLineGivesWay",
                             ".......",
                             0,
                             1,
                             false,
                             {{UT::enemyMelee, 1, 2, false}, {UT::enemyArcher, 2, 3, false}},
                             1,
                             false},
                    BashCase{"PushedOntoASpikedFaceDies",
                             "...L",
                             1,
                             1,
                             false,
                             {{UT::enemyMelee, 2, kDead, false}},
                             2,
                             false},
                    BashCase{"PlainFaceOfTheSameWallRefuses",
                             "...T",
                             1,
                             1,
                             false,
                             {{UT::enemyMelee, 2, 2, false}},
                             1,
                             false},
                    BashCase{"PushedIntoLavaDies",
                             "...~",
                             1,
                             1,
                             false,
                             {{UT::enemyMelee, 2, kDead, false}},
                             2,
                             false},
                    BashCase{"FlyerBashedOffLavaLeavesItForTheHero",
                             "..~...",
                             1,
                             1,
                             false,
                             {{UT::enemyFlying, 2, 3, false}},
                             kDead,
                             false},
                    BashCase{"BoardEdgeRefusesAndARunStunsTheEnemy",
                             "",
                             7,
                             2,
                             false,
                             {{UT::enemyMelee, 9, 9, true}},
                             8,
                             false},
                    BashCase{"DashingHeroPushesNothing",
                             "......",
                             0,
                             2,
                             true,
                             {{UT::enemyMelee, 2, 2, false}},
                             1,
                             false}),
    [](const testing::TestParamInfo<BashCase>& info) { return info.param.name; });

// Lava lies at x 8. The hero steps to 1 and hits the enemy at 2, which runs to 3 and hits the one
// at 4, which runs into the lava. The engine stops on the first frame that finds the hero free, so
// the checks prove the line was already at rest by then.
TEST(Push, BashEndsTheHerosTurnOnlyOnceTheWholeLineHasSettled) {
  HazardBoard board({"........~"});
  Unit* hero = board.PlaceHero(0, 0);
  Unit* first = board.PlaceEnemy(UT::enemyMelee, 2, 0);
  Unit* second = board.PlaceEnemy(UT::enemyMelee, 4, 0);
  board.PlaceEnemy(UT::enemyWaller, 9, 9);
  ASSERT_TRUE(board.StartTurns());
  board.Slide(hero, Dir::right, 99);
  GameController& gc = board.gc();
  auto heroDone = [hero] { return !hero->isBusy(); };
  ASSERT_TRUE(board.engine().RunUntil(heroDone, 600));
  EXPECT_TRUE(gc.isPlayerTurn);
  EXPECT_TRUE(second->isDead) << "the line ran on into the lava before the hero was released";
  EXPECT_FALSE(first->isBusy());
  EXPECT_EQ(first->x, 4) << "a pusher stops where the unit it pushed stood";
  EXPECT_EQ(hero->x, 2);
  test::ExpectBoardInvariant(gc);
  // The test never ends the turn itself; it has to pass within 60 frames of the hero's release.
  auto turnPassed = [&gc] { return !gc.isPlayerTurn; };
  EXPECT_TRUE(board.engine().RunUntil(turnPassed, 60));
}

// From 0 the hero has a run of one cell, stuns the enemy against the wall and killChain becomes 1.
// From 1 the bash is adjacent, stuns nobody and leaves it at 0.
TEST(Push, RunUpChargeFeedsTheMeterOnlyWhenItStuns) {
  struct Case {
    int heroX;
    int power;
    int meter;
  } cases[] = {{0, 2, 1}, {1, 1, 0}};
  for (const Case& c : cases) {
    HazardBoard board({"...#"});
    Unit* hero = board.PlaceHero(c.heroX, 0);
    board.PlaceEnemy(UT::enemyMelee, 2, 0);
    board.Slide(hero, Dir::right, c.power);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.gc().killChain, c.meter) << "hero from x " << c.heroX;
  }
}

// The ram runs from 0 to 2 and finds the hero at 3 held by the wall at 4, so the refused push
// stuns the hero. killChain starts at 3 to make its loss visible.
TEST(Push, RamChargeStunsTheHeroAtTheFarEnd) {
  HazardBoard board({"....#"});
  Unit* ram = board.PlaceEnemy(UT::enemyRam, 0, 0);
  Unit* hero = board.PlaceHero(3, 0);
  board.gc().killChain = 3;
  board.Slide(ram, Dir::right, 3);
  ASSERT_TRUE(board.Settle());
  EXPECT_EQ(ram->x, 2);
  EXPECT_TRUE(hero->isStunned);
  EXPECT_FALSE(ram->isStunned);
  EXPECT_EQ(board.gc().killChain, 0) << "a stunned hero loses the chain";
  test::ExpectSettled(board.gc());
}

// On row 0 the enemy at 4 is held by the wall at 5, so the shield stops in front of it at 3. On
// row 1 the shield spends one of its 4 steps reaching 2 and passes on the other 3, which carry the
// enemy from 3 to 6.
TEST(Push, ThrownShieldStunsWhatItHitsAndLiesInFront) {
  HazardBoard board({".....#", "......"});
  Unit* hero = board.PlaceHero(0, 5);
  Unit* pinned = board.PlaceEnemy(UT::enemyMelee, 4, 0);
  Unit* loose = board.PlaceEnemy(UT::enemyMelee, 3, 1);
  Unit* againstWall = board.PlaceFlyingShield(1, 0);
  Unit* intoRoom = board.PlaceFlyingShield(1, 1);
  hero->hasShield = false;
  board.Slide(againstWall, Dir::right, 4);
  board.Slide(intoRoom, Dir::right, 4);
  ASSERT_TRUE(board.Settle());

  EXPECT_TRUE(pinned->isStunned);
  EXPECT_EQ(pinned->x, 4);
  EXPECT_EQ(againstWall->x, 3);
  EXPECT_FALSE(againstWall->isFlying);
  EXPECT_EQ(againstWall->sprite->spriteName, "shield");

  EXPECT_TRUE(loose->isStunned);
  EXPECT_EQ(loose->x, 6) << "pushed with the flight's remaining power";
  EXPECT_EQ(intoRoom->x, 3) << "the shield drops into the square the enemy left";
  EXPECT_FALSE(intoRoom->isFlying);
  EXPECT_EQ(board.gc().killChain, 2) << "each hit fills the meter";
  test::ExpectSettled(board.gc());
}

// The ram spends one step reaching 1 and pushes with the other. The shield enters the hero's cell
// and is used up there, so the hero neither moves nor blocks the push.
TEST(Push, ShieldSlidIntoTheHeroIsCaught) {
  HazardBoard board({});
  Unit* hero = board.PlaceHero(3, 0);
  hero->hasShield = false;
  Unit* ram = board.PlaceEnemy(UT::enemyRam, 0, 0);
  Unit* shield = board.PlacePiece(UT::shield, 2, 0);
  board.Slide(ram, Dir::right, 2);
  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(hero->hasShield);
  EXPECT_TRUE(shield->isDead);
  EXPECT_EQ(hero->x, 3);
  EXPECT_EQ(ram->x, 2) << "the ram follows into the square the shield left";
  test::ExpectSettled(board.gc());
}

// The bomb cannot pass the spiked wall at 3 and blows in its own cell, 2. The blast reaches the
// enemy at (2, 1), the wall's left spikes and the hero at 1, who drops from 3 hearts to 2 and
// still finishes its step.
TEST(Push, BombPushedOntoSpikesGoesOffAndTheBlastReachesThePusher) {
  HazardBoard board({"...L", "....", "...."});
  Unit* hero = board.PlaceHero(1, 0);
  Unit* bomb = board.PlaceBomb(2, 0);
  Unit* below = board.PlaceEnemy(UT::enemyMelee, 2, 1);
  board.gc().playerHealth = 3;
  board.Slide(hero, Dir::right, 1);
  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(bomb->isDead);
  EXPECT_TRUE(below->isDead);
  EXPECT_EQ(board.gc().playerHealth, 2);
  EXPECT_FALSE(board.At(3, 0)->node()->GetComponent<SpikeWall>()->hasSpikesLeft);
  EXPECT_EQ(hero->x, 2) << "the hero steps into the blasted square";
  EXPECT_TRUE(board.At(2, 0)->isCracked);
  test::ExpectSettled(board.gc());
}

// The ram has one step to make before it pushes, so it stands at 1, beside the bomb, when the
// blast kills it. If the push then completed its follow-up step, a dead unit would be left
// registered on a tile.
TEST(Push, EnemyPusherCaughtInTheBlastIsNotPutBackOnTheBoard) {
  HazardBoard board({"...L"});
  board.PlaceHero(9, 9);
  Unit* ram = board.PlaceEnemy(UT::enemyRam, 0, 0);
  Unit* bomb = board.PlaceBomb(2, 0);
  board.Slide(ram, Dir::right, 2);
  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(bomb->isDead);
  EXPECT_TRUE(ram->isDead);
  EXPECT_EQ(board.At(2, 0)->unit, nullptr);
  EXPECT_EQ(board.At(1, 0)->unit, nullptr);
  test::ExpectSettled(board.gc());
}

// Settle returning true is the main check here: pushes that waited on each other would keep the
// board busy for good. The whole line ends one cell further right.
TEST(Push, RuneTurningThePushedUnitBackIntoItsPinnedPusherSettles) {
  HazardBoard board({".....<"});
  board.PlaceHero(9, 9);
  Unit* blocker = board.PlaceEnemy(UT::enemyBlocker, 2, 0);
  Unit* middle = board.PlaceEnemy(UT::enemyMelee, 3, 0);
  Unit* front = board.PlaceEnemy(UT::enemyArcher, 4, 0);
  board.Slide(blocker, Dir::right, 3);
  // The front unit comes back off the rune and runs into the middle one, which is pinned
  // against the blocker: each of the two pushes waits on the other's unit.
  ASSERT_TRUE(board.Settle());
  EXPECT_EQ(blocker->x, 3);
  EXPECT_EQ(middle->x, 4);
  EXPECT_EQ(front->x, 5);
  test::ExpectSettled(board.gc());
}

// The pushed unit moves from 1 onto the rune at 2 and is sent back left. It stops at 1, and the
// pusher ends at 0 with no cell behind it.
TEST(Push, RuneTurningThePushedUnitBackMovesItsPusherOn) {
  HazardBoard board({"..<"});
  board.PlaceHero(9, 9);
  Unit* pusher = board.PlaceEnemy(UT::enemyMelee, 0, 0);
  Unit* pushed = board.PlaceEnemy(UT::enemyArcher, 1, 0);
  board.Slide(pusher, Dir::right, 3);
  ASSERT_TRUE(board.Settle()) << "nobody is released while the line still moves";
  EXPECT_EQ(pusher->x, 0);
  EXPECT_TRUE(pusher->isStunned) << "sent back against the board's edge";
  EXPECT_EQ(pushed->x, 1);
  test::ExpectSettled(board.gc());
}

// Asks whether the unit at 2 can move right while its neighbour at 3 stands against the wall at 4.
// The check runs as a coroutine on the asked unit but leaves its answer in the asker's fields.
TEST(Push, PushabilityAnswersThroughTheAskersSlot) {
  HazardBoard board({"....#"});
  Unit* asker = board.PlaceHero(0, 0);
  Unit* first = board.PlaceEnemy(UT::enemyMelee, 2, 0);
  Unit* last = board.PlaceEnemy(UT::enemyMelee, 3, 0);
  // Both flags start opposite to the expected answer, so the test passes only if the check writes
  // them.
  asker->waitingFoResponse = true;
  asker->canBePushed = true;
  first->pushUnit->StartCoroutine(
      first->pushUnit->CoCheckIfUnitIsPushable(Dir::right, first, asker, asker));
  board.engine().RunFrames(2);
  EXPECT_FALSE(asker->waitingFoResponse);
  EXPECT_FALSE(asker->canBePushed);
  EXPECT_EQ(asker->pushUnit->lastUnitInPushChain, last);
  EXPECT_EQ(first->pushUnit->lastUnitInPushChain, nullptr) << "far-end fields live on the asker";
}

// A pulled unit that waited for the unit busy pulling it would hold both up. So the same busy
// hooker is ignored while hookedBy names it and counts again once that field is cleared.
TEST(Push, HookedUnitNeverWaitsForItsOwnHooker) {
  HazardBoard board({});
  Unit* hooker = board.PlaceEnemy(UT::enemyHook, 0, 0);
  Unit* pulled = board.PlaceHero(3, 0);
  hooker->isBusy(true);
  pulled->hookedBy = hooker;
  EXPECT_FALSE(pulled->pushUnit->IsStillBusy(hooker, pulled));
  pulled->hookedBy = nullptr;
  EXPECT_TRUE(pulled->pushUnit->IsStillBusy(hooker, pulled));
  hooker->isBusy(false);
}

}  // namespace
}  // namespace sh
