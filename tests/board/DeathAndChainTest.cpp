/*
 * Kills units on small boards and checks what follows: the chain meter, achievements, floaters,
 * the drowning clip, the hero's corpse and the tutorial. Kill starts the death coroutine on the
 * controller, and Settle or RunFrames then plays the timed part. Kills in gc.killChain fill a
 * meter that stops at 3, and further kills count in gc.chainedKills. Many tests write these fields
 * directly to start from a chosen state, so the order of setup and Kill matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/Floaters.h"
#include "platform/assets/AnimationClip.h"
#include "player/TutorialController.h"
#include "support/HazardBoard.h"

namespace sh {
namespace {

using test::HazardBoard;
using UT = Unit::UnitType;
using Dir = Unit::MoveDir;
using Death = Unit::DeathType;

// A spike death updates the meter inside this call, which is why several tests read the counters
// without running a frame. A lava death first waits for its splash, so its effects need frames.
void Kill(GameController& gc, Unit* u, Death type) { gc.StartCoroutine(gc.CoKillUnit(u, type)); }

// Looks at direct children only and returns the first match, or null. The pool check is needed
// because a returned node can still hang under its parent with its old name.
Node* FindSpawned(Engine& engine, Node* under, std::string_view name) {
  for (const auto& child : under->Children())
    if (child->name == name && engine.pool.IsSpawned(child.get())) return child.get();
  return nullptr;
}

// The lava death is still waiting for its splash when the spike request arrives, so a guard that
// looked at isDead alone would let the second one through. The logged text "lava" shows that the
// first cause wins.
TEST(DeathAndChain, SecondKillRequestOfADyingUnitDoesNothing) {
  HazardBoard board({"~"});
  board.PlaceHero(9, 9);
  Unit* u = board.PlaceEnemy(UT::enemyMelee, 0, 0);
  u->isBusy(true);
  Kill(board.gc(), u, Death::lava);
  Kill(board.gc(), u, Death::spike);  // a second hazard in the same step
  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(u->isDead);
  EXPECT_EQ(board.CountEvents(BoardEvent::Kind::death), 1);
  EXPECT_EQ(board.gc().events.back().text, "lava");
  EXPECT_EQ(board.gc().killChain, 1) << "one death feeds the meter once";
  test::ExpectSettled(board.gc());
}

TEST(DeathAndChain, FourKillsFromAnEmptyMeterFillItThenStartAChain) {
  HazardBoard board({});
  board.PlaceHero(9, 9);
  GameController& gc = board.gc();
  std::vector<Unit*> enemies;
  for (int x = 0; x < 4; ++x) enemies.push_back(board.PlaceEnemy(UT::enemyMelee, x, 0));
  // Three kills take the meter from 0 to 3. Each shows a blood floater, but no chain badge appears
  // until a kill lands on a full meter.
  for (int k = 0; k < 3; ++k) Kill(gc, enemies[static_cast<size_t>(k)], Death::spike);
  EXPECT_EQ(gc.killChain, 3);
  EXPECT_EQ(gc.chainedKills, 0);
  EXPECT_EQ(board.CountSpawned("bloodFloater"), 3);
  EXPECT_EQ(board.CountSpawned("ChainScoreFloater"), 0);

  // The meter is full, so this kill leaves killChain at 3 and raises chainedKills from 0 to 1,
  // which is also the number on the badge.
  Kill(gc, enemies[3], Death::spike);
  EXPECT_EQ(gc.killChain, 3);
  EXPECT_EQ(gc.chainedKills, 1);
  EXPECT_EQ(gc.maxChainedKill, 1);
  Node* badge = FindSpawned(board.engine(), gc.gameAnchor, "ChainScoreFloater");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->GetComponent<ChainScoreFloaterController>()->text->text, "1");

  // Floaters play their motion once and go back to the pool.
  board.engine().RunFrames(150);
  EXPECT_EQ(board.CountSpawned("bloodFloater"), 0);
  EXPECT_EQ(board.CountSpawned("ChainScoreFloater"), 0);
}

// The slide covers three cells yet costs one point, so the drain is counted per move and not per
// step. Going from 1 to 0 also ends the chain and clears its 4 kills, whereas going from 3 to 2
// keeps them. An empty meter stays at 0.
TEST(DeathAndChain, CompletedHeroMovesDrainTheMeterByOne) {
  struct Case {
    int killChain, chainedKills;
    int expectChain, expectChained;
  } cases[] = {{1, 4, 0, 0}, {3, 4, 2, 4}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    HazardBoard board({});
    Unit* hero = board.PlaceHero(0, 0);
    GameController& gc = board.gc();
    gc.isPlayerTurn = true;
    gc.killChain = c.killChain;
    gc.chainedKills = c.chainedKills;
    gc.maxChainedKill = c.chainedKills;
    // Together with isPlayerTurn this makes the slide count as the hero's own dash.
    hero->isDashing = true;
    board.Slide(hero, Dir::right, 3);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(gc.killChain, c.expectChain) << "meter at " << c.killChain;
    EXPECT_EQ(gc.chainedKills, c.expectChained) << "meter at " << c.killChain;
    EXPECT_EQ(gc.maxChainedKill, c.chainedKills) << "the best chain is never lowered";
  }
}

TEST(DeathAndChain, HeroMovedOutsideItsTurnKeepsTheMeter) {
  HazardBoard board({});
  Unit* hero = board.PlaceHero(0, 0);
  board.gc().killChain = 2;
  board.Slide(hero, Dir::right, 3);  // pushed or pulled during the enemies' turn
  ASSERT_TRUE(board.Settle());
  EXPECT_EQ(board.gc().killChain, 2);
}

// With a full meter and 8 chained kills, the three deaths give 9, 10 and 11. The report comes at
// 10 and must not be repeated at 11.
TEST(DeathAndChain, TenthChainedKillReportsTheAchievementOnce) {
  HazardBoard board({});
  board.PlaceHero(9, 9);
  GameController& gc = board.gc();
  gc.killChain = 3;
  gc.chainedKills = 8;
  for (int x = 0; x < 3; ++x) Kill(gc, board.PlaceEnemy(UT::enemyMelee, x, 0), Death::spike);
  EXPECT_EQ(gc.chainedKills, 11);
  EXPECT_EQ(gc.maxChainedKill, 11);
  EXPECT_EQ(board.CountAchievements("killChain"), 1);
}

// The melee enemy dies under the same conditions as the ram, so a count of exactly 1 shows that
// only the ram's death earns "lure".
TEST(DeathAndChain, RamLuredToItsDeathOutsideTheHerosTurn) {
  for (bool heroTurn : {false, true}) {
    HazardBoard board({});
    board.PlaceHero(9, 9);
    board.gc().isPlayerTurn = heroTurn;
    Kill(board.gc(), board.PlaceEnemy(UT::enemyRam, 0, 0), Death::spike);
    Kill(board.gc(), board.PlaceEnemy(UT::enemyMelee, 1, 0), Death::spike);
    EXPECT_EQ(board.CountAchievements("lure"), heroTurn ? 0 : 1) << "hero's turn: " << heroTurn;
  }
}

TEST(DeathAndChain, DrowningShowsTheKindThenSinksAndGoesBack) {
  HazardBoard board({"~"});
  board.PlaceHero(9, 9);
  Unit* u = board.PlaceEnemy(UT::enemyArcher, 0, 0);
  // A distinctive value, so that the check for 17 below proves the clip is drawn 10 above the
  // unit's own order.
  u->sprite->sortingOrder = 7;
  u->isBusy(true);
  Kill(board.gc(), u, Death::lava);
  board.engine().RunFrames(14);  // the 0.2 s splash, then the death
  Node* drown = FindSpawned(board.engine(), board.gc().unitAnchor, "drown");
  ASSERT_NE(drown, nullptr);
  auto* clip = drown->GetComponent<AnimationClip>();
  EXPECT_EQ(drown->localPosition.y, GameController::UnitPosition(0, 0).y - 30.0f);
  EXPECT_EQ(clip->sortingOrder, 17);
  std::vector<ClipPart*> arms;
  clip->root.FindAll("arm_clip", arms);
  ASSERT_FALSE(arms.empty());
  // The archer's arms use the "ranged" sequence, so the clip is dressed for the kind of unit that
  // drowned.
  EXPECT_EQ(arms[0]->sequence, "ranged");
  EXPECT_FALSE(clip->root.Child("Drown_Anim_clip").playing);

  // The clip stands still at first to show the unit. By now 75 frames have passed in total and the
  // sinking animation has reached its frame 2.
  board.engine().RunFrames(61);
  EXPECT_TRUE(clip->root.Child("Drown_Anim_clip").playing);
  EXPECT_EQ(clip->root.Child("Drown_Anim_clip").frame, 2);
  // After 196 frames altogether the node must be back in the pool, or each drowning would leak
  // one.
  board.engine().RunFrames(121);
  EXPECT_FALSE(board.engine().pool.IsSpawned(drown));
}

// Unlike an enemy, a dead hero keeps its cell, and its sprite is made transparent instead. Blows
// and bombs leave a separate corpse node at the hero's position, while lava and spikes leave
// playerDead null.
TEST(DeathAndChain, HeroDeathLeavesTheHeroInPlaceAndACorpseForBlows) {
  struct Case {
    Death type;
    bool corpse;
  } cases[] = {{Death::bomb, true},
               {Death::melee, true},
               {Death::ranged, true},
               {Death::lava, false},
               {Death::spike, false}};
  for (const Case& c : cases) {
    HazardBoard board({});
    Unit* hero = board.PlaceHero(3, 3);
    // Facing left makes the flipX check meaningful, since an unflipped corpse would be the
    // default.
    hero->turnDir = "left";
    Kill(board.gc(), hero, c.type);
    ASSERT_TRUE(board.Settle());
    SCOPED_TRACE(testing::Message() << "death " << static_cast<int>(c.type));
    EXPECT_TRUE(hero->isDead);
    EXPECT_EQ(board.At(3, 3)->unit, hero) << "the hero stays on its cell";
    EXPECT_EQ(board.gc().playerDeathType, c.type);
    EXPECT_EQ(hero->SWF->color.a, 0.0f);
    EXPECT_EQ(board.gc().playerDead != nullptr, c.corpse);
    if (c.corpse) {
      EXPECT_TRUE(board.gc().playerDead->GetComponent<SpriteRenderer>()->flipX);
      EXPECT_EQ(board.gc().playerDead->localPosition, GameController::UnitPosition(3, 3));
    }
  }
}

// The thrower handed to PlaceBomb is the link that the bomb's death follows back. Losing the bomb
// to lava must release it just as a blast would, or the thrower could never throw again.
TEST(DeathAndChain, KilledBombFreesItsThrower) {
  HazardBoard board({"~"});
  board.PlaceHero(9, 9);
  Unit* thrower = board.PlaceEnemy(UT::enemyBomb, 5, 5);
  Unit* bomb = board.PlaceBomb(0, 0, thrower);
  bomb->isBusy(true);
  Kill(board.gc(), bomb, Death::lava);
  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(thrower->canThrowBomb);
  EXPECT_EQ(board.gc().killChain, 0) << "a bomb is not an enemy";
}

// Steps 6, 25 and 29 move on by one when an enemy dies. Step 10 is the control that must ignore
// the death.
TEST(DeathAndChain, TutorialStepsThatWaitForADeathAdvance) {
  struct Case {
    int step, expect;
  } cases[] = {{25, 26}, {6, 7}, {29, 30}, {10, 10}};
  for (const Case& c : cases) {
    HazardBoard board({}, "tutorial");
    board.PlaceHero(9, 9);
    board.scene().tutorial->tutorialStep = c.step;
    Kill(board.gc(), board.PlaceEnemy(UT::enemyMelee, 0, 0), Death::spike);
    EXPECT_EQ(board.scene().tutorial->tutorialStep, c.expect) << "from step " << c.step;
  }
}

TEST(DeathAndChain, TextFloaterRisesAndReturns) {
  HazardBoard board({});
  board.gc().CreateFloater("+1", Vec3{100.0f, -200.0f, 0.0f});
  Node* floater = FindSpawned(board.engine(), board.gc().gameAnchor, "Floater");
  ASSERT_NE(floater, nullptr);
  EXPECT_EQ(floater->GetComponent<FloaterController>()->text->text, "+1");
  // Given y -200, the floater starts at -200 + 100 = -100.
  EXPECT_EQ(floater->localPosition.y, -100.0f) << "starts 100 above its position";
  board.engine().RunFrames(30);
  EXPECT_EQ(floater->localScale.x, 1.2f);
  board.engine().RunFrames(70);
  EXPECT_FALSE(board.engine().pool.IsSpawned(floater));
}

}  // namespace
}  // namespace sh
