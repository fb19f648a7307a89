/*
 * Plays small boards through stuns and bomb blasts and checks what is left: dead units, cracked
 * cells, counters, events and the flow of turns. A test builds its own HazardBoard, places the
 * units, then triggers a stun or a fuse tick, either directly through Stun and Detonate or by
 * ending the hero's turn. State that changes inside the triggering call is checked straight after
 * it; what needs frames, such as sinking in lava, is checked after Settle or RunToHeroTurn. Tests
 * that play turns call StartTurns first, then pair EndHeroTurn with RunToHeroTurn.
 */
#include <gtest/gtest.h>

#include "board/Bomb.h"
#include "board/Floaters.h"
#include "board/SpikeWall.h"
#include "board/StunUnit.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "player/UIController.h"
#include "support/HazardBoard.h"
#include "world/LevelController.h"

namespace sh {
namespace {

using test::HazardBoard;
using UT = Unit::UnitType;

// Runs the toggle as a coroutine on the unit's own StunUnit. Its first stretch runs inside this
// call, which is why tests read isStunned and stunTimer with no frame in between.
void Stun(Unit* u, bool stunned) {
  u->stunUnit->StartCoroutine(u->stunUnit->CoToggleStun(u, stunned));
}

void Detonate(Unit* bomb) {
  auto* fuse = bomb->node()->GetComponent<Bomb>();
  // With 1 left, the single tick below is the last one and the blast runs inside UpdateTimer. The
  // unit must carry a Bomb component.
  fuse->bombTimer = 1;
  fuse->UpdateTimer();
}

TEST(StunAndBomb, EnemyStunnedInTheHerosTurnSitsOutTwoEnemyTurns) {
  HazardBoard board({});
  board.PlaceHero(0, 0);
  Unit* enemy = board.PlaceEnemy(UT::enemyWaller, 6, 6);
  ASSERT_TRUE(board.StartTurns());
  Stun(enemy, true);
  // A timer of 1 costs two enemy turns: the first takes it from 1 to 0 with the stun still on, the
  // second finds 0 and lifts it.
  EXPECT_EQ(enemy->stunUnit->stunTimer, 1);

  LogCapture log;
  board.EndHeroTurn();
  ASSERT_TRUE(board.RunToHeroTurn());
  EXPECT_TRUE(enemy->isStunned) << "first enemy turn: the timer runs down";
  EXPECT_EQ(enemy->stunUnit->stunTimer, 0);
  board.EndHeroTurn();
  ASSERT_TRUE(board.RunToHeroTurn());
  EXPECT_FALSE(enemy->isStunned) << "second enemy turn: the stun ends";
  EXPECT_EQ(log.Count("Moving: " + enemy->node()->name), 0u) << "it sat both turns out";
  EXPECT_EQ(board.CountEvents(BoardEvent::Kind::unstun), 1);
}

TEST(StunAndBomb, StunningAStunnedUnitKeepsItsTimer) {
  HazardBoard board({});
  board.PlaceHero(9, 9);
  Unit* enemy = board.PlaceEnemy(UT::enemyMelee, 2, 2);
  Stun(enemy, true);
  // Zero tells a kept timer from a restarted one, since a fresh stun would set it to 1.
  enemy->stunUnit->stunTimer = 0;
  Stun(enemy, true);
  EXPECT_EQ(enemy->stunUnit->stunTimer, 0);
  // The second request also repeats no event and spawns no second particle loop, so one unstun is
  // enough to clear the effect.
  EXPECT_EQ(board.CountEvents(BoardEvent::Kind::stun), 1);
  EXPECT_EQ(board.CountSpawned("stunParticleLoop"), 1);
  Stun(enemy, false);
  EXPECT_EQ(board.CountSpawned("stunParticleLoop"), 0);
}

TEST(StunAndBomb, FlyersDropWhenStunnedAndTakeOffWhenItEnds) {
  // The row puts lava at (0, 0) and floor at (1, 0), so the two flyers differ only in what they
  // fall onto.
  HazardBoard board({"~."});
  board.PlaceHero(9, 9);
  Unit* overLava = board.PlaceEnemy(UT::enemyFlying, 0, 0);
  Unit* overFloor = board.PlaceEnemy(UT::enemyFlying, 1, 0);
  Stun(overLava, true);
  Stun(overFloor, true);
  EXPECT_FALSE(overFloor->isFlying);
  // Dropping is immediate, but the death in the lava needs frames to play out before the cell is
  // empty.
  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(overLava->isDead);
  EXPECT_EQ(board.At(0, 0)->unit, nullptr);
  Stun(overFloor, false);
  EXPECT_TRUE(overFloor->isFlying);
  EXPECT_FALSE(overFloor->isStunned);
  test::ExpectSettled(board.gc());
}

TEST(StunAndBomb, AnyStunRequestDestroysABarrel) {
  // Even a request to end a stun breaks the barrel, so the flag's value must not matter for this
  // unit type.
  for (bool stunned : {true, false}) {
    HazardBoard board({});
    board.PlaceHero(9, 9);
    Unit* barrel = board.PlaceBarrel(3, 3);
    Stun(barrel, stunned);
    EXPECT_TRUE(barrel->isDead) << "request " << stunned;
    EXPECT_EQ(board.At(3, 3)->unit, nullptr);
  }
}

TEST(StunAndBomb, StunnedHeroLosesTheChainAndItsAction) {
  HazardBoard board({});
  Unit* hero = board.PlaceHero(4, 4);
  GameController& gc = board.gc();
  // All three counters start above zero, so the test can tell the two that a stun clears from the
  // best chain, which has to survive it.
  gc.killChain = 3;
  gc.chainedKills = 2;
  gc.maxChainedKill = 2;
  gc.activeAction = GameController::ActiveAction::shield;
  Stun(hero, true);
  EXPECT_TRUE(hero->isStunned);
  EXPECT_EQ(gc.killChain, 0);
  EXPECT_EQ(gc.chainedKills, 0);
  EXPECT_EQ(gc.maxChainedKill, 2);
  EXPECT_EQ(gc.activeAction, GameController::ActiveAction::idle);
}

// Stunned during the enemy turn, the hero loses its next turn: from the stun to the next
// turn it can play, it wears the "Stunned" mark and the window may hurry the turns.
TEST(StunAndBomb, AStunnedHeroIsMarkedAndItsLostTurnsCanBeHurried) {
  // The text lookup is static and shared between tests, so it is saved here and put back on the
  // last line. The replacement wraps the key in angle brackets, which lets a label show exactly
  // which key it asked for.
  auto saved = UIController::localize;
  UIController::localize = [](std::string_view key) { return "<" + std::string(key) + ">"; };
  HazardBoard board({});
  Unit* hero = board.PlaceHero(0, 0);
  board.PlaceEnemy(UT::enemyWaller, 9, 9);
  GameController& gc = board.gc();
  ASSERT_TRUE(board.StartTurns());
  EXPECT_FALSE(gc.HeroWaitsOutStun()) << "the hero's own turn is played at the chosen speed";

  // The second round stuns a hero that already has a mark from the first, which is what the count
  // of marks at the end relies on.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    board.EndHeroTurn();
    auto enemyTurn = [&] { return !gc.isPlayerTurn; };
    // The stun has to land inside the enemy turn; given in the hero's own turn it would not cost
    // the same turns.
    ASSERT_TRUE(board.engine().RunUntil(enemyTurn, 600));
    EXPECT_FALSE(gc.HeroWaitsOutStun()) << "not stunned yet";
    Stun(hero, true);  // an enemy's blow
    Node* mark = hero->node()->Find("stunnedMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->active());
    EXPECT_EQ(mark->GetComponent<TextLabel>()->text, "<board.stunned>");
    // Every frame until the hero can act again is one the player only watches.
    int watched = 0;
    bool hurriedThroughout = true;
    auto heroCanAct = [&] {
      // isPlayerTurn alone is not enough, because it also turns true for the turn the stunned hero
      // loses. This test comes before the counting, so the first playable frame is not held to the
      // hurry rule.
      if (gc.isPlayerTurn && gc.canTap) return true;
      ++watched;
      // Once false, this stays false, so a single frame at normal speed fails the round.
      hurriedThroughout = hurriedThroughout && gc.HeroWaitsOutStun();
      return false;
    };
    ASSERT_TRUE(board.engine().RunUntil(heroCanAct, 3000));
    EXPECT_TRUE(hurriedThroughout);
    // Without a minimum, a stun that cost no turn would pass the check above with no frames
    // watched.
    EXPECT_GT(watched, 30) << "the lost turn and the enemy turn after it";
    EXPECT_FALSE(gc.HeroWaitsOutStun());
    EXPECT_FALSE(mark->active()) << "the mark goes with the stun";
  }
  int marks = 0;
  // The comparison adds 1 or 0. Hidden marks stay as children, so a new node per stun would show
  // up here as 2.
  for (const auto& child : hero->node()->Children()) marks += child->name == "stunnedMark";
  EXPECT_EQ(marks, 1) << "stun after stun reuses one mark";
  UIController::localize = saved;
}

TEST(StunAndBomb, FuseBurnsOneTurnThenTheBombBlows) {
  HazardBoard board({});
  board.PlaceHero(9, 9);
  Unit* thrower = board.PlaceEnemy(UT::enemyBomb, 7, 7);
  Unit* bomb = board.PlaceBomb(3, 3, thrower);
  Unit* victim = board.PlaceEnemy(UT::enemyMelee, 3, 2);
  auto* fuse = bomb->node()->GetComponent<Bomb>();
  auto& audio = static_cast<HeadlessAudio&>(board.engine().audio());

  // A newly placed bomb needs two ticks. The first only swaps the sprite and plays the fuse, and
  // leaves the bomb idle so that it does not hold up the turn.
  fuse->UpdateTimer();
  EXPECT_EQ(bomb->sprite->spriteName, "bomb1");
  EXPECT_EQ(audio.PlayCount("fuse"), 1u);
  EXPECT_FALSE(bomb->isBusy());
  EXPECT_FALSE(victim->isDead);

  fuse->UpdateTimer();
  EXPECT_TRUE(bomb->isDead) << "the blast runs at once";
  EXPECT_TRUE(victim->isDead);
  // The blast gives the thrower its throw back, so the bomb has to remember who threw it.
  EXPECT_TRUE(thrower->canThrowBomb);
  EXPECT_TRUE(board.At(3, 3)->isCracked);
  EXPECT_EQ(board.CountEvents(BoardEvent::Kind::blast), 1);
  EXPECT_EQ(board.CountAchievements("doubleBomb"), 0);
  ASSERT_TRUE(board.Settle());
  test::ExpectSettled(board.gc());
}

TEST(StunAndBomb, AdjacentBombsChainAndEachCountsItsOwnKills) {
  struct Case {
    int victimsOfFirst, victimsOfSecond, doubles;
  } cases[] = {{1, 1, 0}, {2, 1, 1}, {2, 2, 2}};
  for (const Case& c : cases) {
    HazardBoard board({});
    board.PlaceHero(9, 9);
    Unit* first = board.PlaceBomb(3, 3);
    Unit* second = board.PlaceBomb(4, 3);
    // Each victim shares a side with one bomb and touches the other only diagonally, where a blast
    // does not reach. That keeps the two counts apart.
    const int firstSpots[][2] = {{3, 2}, {3, 4}};
    const int secondSpots[][2] = {{4, 2}, {4, 4}};
    for (int k = 0; k < c.victimsOfFirst; ++k)
      board.PlaceEnemy(UT::enemyMelee, firstSpots[k][0], firstSpots[k][1]);
    for (int k = 0; k < c.victimsOfSecond; ++k)
      board.PlaceEnemy(UT::enemyMelee, secondSpots[k][0], secondSpots[k][1]);
    Detonate(first);
    SCOPED_TRACE(testing::Message() << c.victimsOfFirst << " + " << c.victimsOfSecond);
    EXPECT_TRUE(first->isDead);
    EXPECT_TRUE(second->isDead) << "the first blast sets the second off at once";
    EXPECT_EQ(board.CountEvents(BoardEvent::Kind::blast), 2) << "the second does not reach back";
    // The bombs die too: for 2 + 1 victims the sum is 2 + 2 + 1 = 5 deaths.
    EXPECT_EQ(board.CountEvents(BoardEvent::Kind::death), 2 + c.victimsOfFirst + c.victimsOfSecond);
    EXPECT_EQ(board.CountAchievements("doubleBomb"), c.doubles);
    ASSERT_TRUE(board.Settle());
    test::ExpectSettled(board.gc());
  }
}

TEST(StunAndBomb, EachBlastNextToTheHeroCostsOneHeartAndSparesItsCell) {
  HazardBoard board({});
  Unit* hero = board.PlaceHero(4, 4);
  Unit* left = board.PlaceBomb(3, 4);
  Unit* right = board.PlaceBomb(5, 4);
  // Two blasts take 3 to 1, leaving the hero alive. The bombs are two cells apart with the hero
  // between them, so each needs its own Detonate.
  board.gc().playerHealth = 3;
  Detonate(left);
  Detonate(right);
  ASSERT_TRUE(board.Settle());
  EXPECT_EQ(board.gc().playerHealth, 1);
  EXPECT_FALSE(hero->isDead);
  EXPECT_FALSE(board.At(4, 4)->isCracked);
  EXPECT_EQ(board.CountEvents(BoardEvent::Kind::damage), 2);
  EXPECT_TRUE(left->isDead);
  EXPECT_TRUE(right->isDead);
  test::ExpectSettled(board.gc());
}

TEST(StunAndBomb, BlastCracksItsOwnCellButNeverTheExit) {
  struct Case {
    // The row's one character sets the cell at (0, 0). A plain floor cracks but stays floor, the
    // "c" cell turns to lava and still reads as cracked, and the exit keeps both its type and its
    // surface.
    const char* row;
    bool exit;
    Tile::Type type;
    bool cracked;
  } cases[] = {{".", false, Tile::Type::floor, true},
               {"c", false, Tile::Type::lava, true},
               {".", true, Tile::Type::floor, false}};
  for (const Case& c : cases) {
    HazardBoard board({c.row});
    board.PlaceHero(9, 9);
    if (c.exit) {
      // The exit is recorded on the tile and on the level, so both are set to keep them in
      // agreement.
      board.At(0, 0)->isExit = true;
      board.scene().level->exit = board.At(0, 0);
    }
    Detonate(board.PlaceBomb(0, 0));
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.At(0, 0)->type, c.type) << c.row << " exit " << c.exit;
    EXPECT_EQ(board.At(0, 0)->isCracked, c.cracked) << c.row << " exit " << c.exit;
  }
}

TEST(StunAndBomb, BlastBreaksOnlyTheSpikesFacingIt) {
  HazardBoard board({});
  board.PlaceHero(9, 9);
  board.At(5, 4)->type = Tile::Type::wall;
  // The wall is to the right of the bomb, so its left spikes face the blast and break. The top
  // ones remain, and with one side left the tile still counts as a spike wall.
  board.AddSpikes(5, 4, "LT");
  Detonate(board.PlaceBomb(4, 4));
  ASSERT_TRUE(board.Settle());
  auto* spikes = board.At(5, 4)->node()->GetComponent<SpikeWall>();
  EXPECT_FALSE(spikes->hasSpikesLeft);
  EXPECT_TRUE(spikes->hasSpikesTop);
  EXPECT_TRUE(board.At(5, 4)->isSpikeWall);
}

TEST(StunAndBomb, BlastTakesTheShieldAndBarrelsAndCountsThem) {
  HazardBoard board({});
  Unit* hero = board.PlaceHero(9, 9);
  hero->hasShield = false;
  Unit* shield = board.PlacePiece(UT::shield, 3, 2);
  Unit* barrel = board.PlaceBarrel(3, 4);
  Detonate(board.PlaceBomb(3, 3));
  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(shield->isDead);
  EXPECT_TRUE(barrel->isDead);
  // The achievement counts the shield and the barrel as two destroyed pieces, while the kill chain
  // counts enemies alone.
  EXPECT_EQ(board.CountAchievements("doubleBomb"), 1);
  EXPECT_EQ(board.gc().killChain, 0) << "neither is an enemy";
}

TEST(StunAndBomb, ADestroyedShieldIsShownWhereItBrokeAndOnTheDashButton) {
  auto saved = UIController::localize;
  UIController::localize = [](std::string_view key) { return "<" + std::string(key) + ">"; };
  HazardBoard board({});
  Unit* hero = board.PlaceHero(9, 9);
  hero->hasShield = false;
  UIController& ui = *board.gc().uiController;
  ui.ToggleDashButton(true);
  ui.UpdateButtonUI();
  ASSERT_NE(ui.dashButtonNote, nullptr);
  EXPECT_FALSE(ui.dashButtonNote->enabled) << "a thrown shield is only away, not gone";

  Unit* shield = board.PlacePiece(UT::shield, 3, 2);
  // Copied before the blast, so the comparison does not depend on where the node is afterwards.
  const Vec3 where = shield->node()->localPosition;
  Detonate(board.PlaceBomb(3, 3));
  ASSERT_TRUE(board.Settle());
  ASSERT_TRUE(shield->isDead);
  std::vector<FloaterController*> floaters;
  board.engine().sceneRoot->GetComponentsInChildren(floaters);
  std::vector<FloaterController*> said;
  // Inactive floaters are skipped, and the text picks out the shield message from others the blast
  // may show.
  for (FloaterController* f : floaters)
    if (f->node()->ActiveInHierarchy() && f->text->text == "<board.shieldBroken>")
      said.push_back(f);
  ASSERT_EQ(said.size(), 1u) << "one floater tells the player";
  EXPECT_NEAR(said[0]->node()->localPosition.x, where.x, 1.0f) << "where the shield broke";
  EXPECT_TRUE(ui.dashButtonNote->enabled);
  EXPECT_EQ(ui.dashButtonNote->text, "<button.dash.noShield>");

  // Setting the flag changes nothing on the button by itself; the refresh below sees the shield
  // and clears both the note and shieldLost.
  hero->hasShield = true;  // handed back (the lone waller's rule, a new depth)
  ui.UpdateButtonUI();
  EXPECT_FALSE(ui.dashButtonNote->enabled);
  EXPECT_FALSE(ui.shieldLost);
  UIController::localize = saved;
}

TEST(StunAndBomb, BombTickHoldsTheEnemyTurnUntilTheBlastIsDone) {
  HazardBoard board({});
  board.PlaceHero(0, 0);
  board.PlaceEnemy(UT::enemyWaller, 8, 8);
  Unit* victim = board.PlaceEnemy(UT::enemyMelee, 4, 3);
  Unit* bomb = board.PlaceBomb(4, 4);
  // One tick is left, so the coming enemy turn sets the bomb off. Control may return to the hero
  // only when bomb and victim are both dead.
  bomb->node()->GetComponent<Bomb>()->bombTimer = 1;
  ASSERT_TRUE(board.StartTurns());
  LogCapture log;
  board.EndHeroTurn();
  ASSERT_TRUE(board.RunToHeroTurn());
  EXPECT_TRUE(log.Contains("Bomb tick: " + bomb->node()->name));
  EXPECT_TRUE(bomb->isDead);
  EXPECT_TRUE(victim->isDead);
  test::ExpectBoardInvariant(board.gc());
}

}  // namespace
}  // namespace sh
