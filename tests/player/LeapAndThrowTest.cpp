/*
 * Plays the hero's leap and throw on hand-drawn boards and checks where the units end up, the
 * events recorded and the state of the action bar. Most tests open the turn, choose the action on
 * the bar, tap a cell and run frames until the hero is idle; two call Player directly. A board is
 * a list of rows: the string's index is y and the character's is x, with ~ for lava and # for
 * wall.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Log.h"
#include "player/HeroTurn.h"
#include "player/Player.h"

namespace sh {
namespace {

using test::ManualBoard;
using test::TapCell;
using A = GameController::ActiveAction;
using UT = Unit::UnitType;
using Kind = BoardEvent::Kind;

UIController& Bar(ManualBoard& board) { return *board.gc().uiController; }

bool InUnits(GameController& gc, const Unit* u) {
  return std::find(gc.units.begin(), gc.units.end(), u) != gc.units.end();
}

// Returns as soon as the tap is taken, with the leap still to run. An ASSERT in here leaves this
// helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
void Leap(ManualBoard& board, int x, int y) {
  test::OpenHeroTurn(board);
  Bar(board).ToggleLeap();
  ASSERT_TRUE(TapCell(board, x, y));
}

TEST(Leap, StunsTheRingOnlyEverySecondLeap) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(4, 4);
  GameController& gc = board.gc();
  // The three cells border on (4,6), where the hero lands, one of them straight and two
  // diagonally.
  Unit* ring[] = {board.PlaceEnemy(UT::enemyMelee, 4, 5), board.PlaceEnemy(UT::enemyMelee, 5, 5),
                  board.PlaceEnemy(UT::enemyMelee, 5, 7)};
  EXPECT_EQ(Bar(board).leapButtonText->text, "button.leap.stun");
  ASSERT_NO_FATAL_FAILURE(Leap(board, 4, 6));
  EXPECT_TRUE(gc.canTap == false && gc.player->isBusy()) << "the leap closes taps at once";
  ASSERT_TRUE(test::RunUntilHeroIdle(board));
  EXPECT_EQ(hero->x, 4);
  EXPECT_EQ(hero->y, 6);
  for (Unit* u : ring) EXPECT_TRUE(u->isStunned) << u->node()->name;
  EXPECT_EQ(test::EventsOf(gc, Kind::stun).size(), 3u);
  EXPECT_FALSE(gc.canLeapStun);
  EXPECT_EQ(Bar(board).leapButtonText->text, "button.leap");
  EXPECT_EQ(gc.activeAction, A::idle);

  // The second leap stuns nothing, re-arms the stun and marks it at the hero.
  Unit* fresh = board.PlaceEnemy(UT::enemyMelee, 3, 7);
  gc.killChain = 2;
  test::OpenHeroTurn(board);
  Bar(board).ToggleLeap();
  // The hero now stands at (4,6) and will land on (2,6), diagonally next to the new enemy at
  // (3,7). That enemy is in reach, so its staying unstunned shows that the stun was spent.
  EXPECT_EQ(board.At(2, 6)->selectionSprite->spriteName, "selectionIconJump");
  ASSERT_TRUE(TapCell(board, 2, 6));
  // RunUntilHeroIdle is not used here because it runs 100 frames more, and the particle is looked
  // for right at the landing.
  auto landed = [hero] { return !hero->isBusy(); };
  ASSERT_TRUE(board.engine().RunUntil(landed, 600));
  EXPECT_FALSE(fresh->isStunned);
  EXPECT_TRUE(gc.canLeapStun);
  EXPECT_EQ(Bar(board).leapButtonText->text, "button.leap.stun");
  EXPECT_EQ(gc.killChain, 1) << "a leap that touches nobody takes a point off the chain";
  bool particleAtHero = false;
  for (const auto& child : gc.unitAnchor->Children())
    if (child->name == "leapParticle" && child->active() &&
        child->localPosition == hero->node()->localPosition)
      particleAtHero = true;
  EXPECT_TRUE(particleAtHero);
  board.engine().RunFrames(60);
}

TEST(Leap, OntoTheShieldPicksItUpAndBringsTheShieldButtonBack) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(4, 4);
  // Sets up a thrown shield by hand: the flag, the piece on the board and the bar have to agree
  // before the leap.
  hero->hasShield = false;
  Unit* shield = board.PlacePiece(UT::shield, 4, 6);
  GameController& gc = board.gc();
  UIController& ui = Bar(board);
  ui.ToggleDashButton(true);
  ui.UpdateButtonUI();
  ASSERT_FLOAT_EQ(ui.throwButtonText->color.a, 0.2f);
  gc.killChain = 2;
  ASSERT_NO_FATAL_FAILURE(Leap(board, 4, 6));
  ASSERT_TRUE(test::RunUntilHeroIdle(board));
  EXPECT_TRUE(hero->hasShield);
  EXPECT_FALSE(hero->isDashing);
  EXPECT_FALSE(InUnits(gc, shield));
  EXPECT_FALSE(board.engine().pool.IsSpawned(shield->node()));
  EXPECT_EQ(board.At(4, 6)->unit, hero);
  EXPECT_EQ(ui.shieldButton->localPosition.x, UIController::kButtonXs[0]);
  EXPECT_EQ(ui.dashButton->localPosition.x, -3000.0f);
  EXPECT_FLOAT_EQ(ui.throwButtonText->color.a, 1.0f);
  // A leap that touches nobody would take the chain from 2 to 1, so staying at 2 or more shows
  // that the pickup counted.
  EXPECT_GE(gc.killChain, 2) << "the pickup counts for the chain meter";
}

TEST(Leap, BesideAFlierOverLavaDrownsItAndCompletesFlyingLeap) {
  // The last string is row 6 and its sixth character is x = 5, so the lava lies under the medusa
  // and the hero lands on floor beside it.
  ManualBoard board({"", "", "", "", "", "", ".....~"});
  board.PlaceHero(4, 4);
  Unit* medusa = board.PlaceEnemy(UT::enemyFlying, 5, 6);
  ASSERT_TRUE(medusa->isFlying);
  ASSERT_NO_FATAL_FAILURE(Leap(board, 4, 6));
  ASSERT_TRUE(test::RunUntilHeroIdle(board));
  EXPECT_TRUE(medusa->isDead);
  auto deaths = test::EventsOf(board.gc(), Kind::death);
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].text, "lava");
  auto achievements = test::EventsOf(board.gc(), Kind::achievement);
  ASSERT_EQ(achievements.size(), 1u);
  EXPECT_EQ(achievements[0].text, "flyingLeap");
}

TEST(Leap, OntoCrackedFloorBreaksItAndTheHeroDrowns) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(4, 4);
  board.At(4, 6)->isCracked = true;
  ASSERT_NO_FATAL_FAILURE(Leap(board, 4, 6));
  auto dead = [hero] { return hero->isDead; };
  ASSERT_TRUE(board.engine().RunUntil(dead, 600));
  EXPECT_EQ(board.At(4, 6)->type, Tile::Type::lava);
  auto deaths = test::EventsOf(board.gc(), Kind::death);
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].unitId, hero->ID);
  EXPECT_EQ(deaths[0].text, "lava");
}

TEST(Leap, OntoAnOccupiedCellIsRefusedAndChangesNothing) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(4, 4);
  Unit* dog = board.PlaceEnemy(UT::enemyMelee, 4, 6);
  test::OpenHeroTurn(board);
  LogCapture log;
  auto* player = hero->node()->GetComponent<Player>();
  // The routine is started directly, past the bar and the tap, so CoLeap's own check of the target
  // cell is what refuses. An accepted leap would have closed the taps at once.
  player->StartCoroutine(player->CoLeap(board.At(4, 6)));
  board.engine().RunFrames(60);
  EXPECT_TRUE(log.Contains("CoLeap: (4,6) is taken by"));
  EXPECT_EQ(board.At(4, 6)->unit, dog);
  EXPECT_EQ(hero->y, 4);
  EXPECT_TRUE(board.gc().canTap) << "the player may still act";
}

TEST(Leap, TurnFacesTheHeroAndRecordsItsDirection) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(4, 4);
  auto* player = hero->node()->GetComponent<Player>();
  // Both other directions face left: "up" gives the same mirrored scale of -1 as "left" and is
  // recorded as "left".
  for (const char* dir : {"right", "left", "up"}) {
    player->Turn(dir);
    const bool right = std::string(dir) == "right";
    EXPECT_EQ(hero->node()->localScale, (Vec2{right ? 1.0f : -1.0f, 1.0f})) << dir;
    EXPECT_EQ(hero->turnDir, right ? "right" : "left") << dir;
  }
}

// Row 5 is open floor; the hero throws to the right.
const std::vector<std::string> kOpenRow{"", "", "", "", "", ".........."};

Unit* ShieldAt(ManualBoard& board, int x, int y) {
  // Null for an empty cell and for a cell held by another kind of unit, so callers can assert on
  // the result directly.
  Unit* u = board.At(x, y)->unit;
  return u && u->unitType == UT::shield ? u : nullptr;
}

TEST(Throw, AtAnEmptyCellThreeAwayTheShieldFliesTwoMore) {
  ManualBoard board(kOpenRow);
  Unit* hero = board.PlaceHero(1, 5);
  test::OpenHeroTurn(board);
  Bar(board).ToggleThrow();
  ASSERT_TRUE(TapCell(board, 4, 5));
  // No frame has run since the tap, so the shield is still at x = 2, beside the hero at 1. It then
  // flies to 4, the tapped cell.
  Unit* shield = ShieldAt(board, 2, 5);
  ASSERT_TRUE(shield) << "the shield starts on the cell next to the hero";
  EXPECT_EQ(shield->sprite->spriteName, "shieldFlying");
  EXPECT_TRUE(shield->isFlying);
  EXPECT_EQ(shield->node()->name, "shield / " + std::to_string(shield->ID));
  ASSERT_TRUE(test::RunUntilHeroIdle(board));
  EXPECT_EQ(ShieldAt(board, 4, 5), shield);
  EXPECT_EQ(shield->sprite->spriteName, "shield");
  EXPECT_FALSE(shield->isFlying);
  EXPECT_FALSE(hero->hasShield);
  EXPECT_TRUE(InUnits(board.gc(), shield));
  EXPECT_EQ(Bar(board).dashButton->localPosition.x, UIController::kButtonXs[0]);
  EXPECT_EQ(Bar(board).shieldButton->localPosition.x, -3000.0f);
  EXPECT_FLOAT_EQ(Bar(board).throwButtonText->color.a, 0.2f);
}

TEST(Throw, PointBlankWithRoomBehindPushesTheUnitAndDropsTheShieldInItsPlace) {
  struct Case {
    const char* name;
    int tapX;
    int dogX;
  };
  // The tapped cell sets the force: x = 3 pushes the wardog by one cell, while tapping the wardog
  // itself at 2 sends it to 9, the end of the ten-cell row. The shield is left at 2 either way.
  for (const Case& c : {Case{"landing cell", 3, 3}, Case{"the wardog: full power", 2, 9}}) {
    ManualBoard board(kOpenRow);
    Unit* hero = board.PlaceHero(1, 5);
    Unit* dog = board.PlaceEnemy(UT::enemyMelee, 2, 5);
    test::OpenHeroTurn(board);
    Bar(board).ToggleThrow();
    ASSERT_TRUE(TapCell(board, c.tapX, 5)) << c.name;
    ASSERT_TRUE(test::RunUntilHeroIdle(board)) << c.name;
    EXPECT_EQ(dog->x, c.dogX) << c.name;
    EXPECT_TRUE(dog->isStunned) << c.name;
    Unit* shield = ShieldAt(board, 2, 5);
    ASSERT_TRUE(shield) << c.name;
    EXPECT_EQ(shield->sprite->spriteName, "shield");
    EXPECT_FALSE(hero->hasShield) << c.name;
  }
}

TEST(Throw, PointBlankAgainstAWallOnlyStunsAndTheHeroKeepsTheShield) {
  // The wall at x = 3 stands right behind the wardog, so there is nowhere to push it and no cell
  // frees up for the shield.
  ManualBoard board({"", "", "", "", "", "...#"});
  Unit* hero = board.PlaceHero(1, 5);
  Unit* dog = board.PlaceEnemy(UT::enemyMelee, 2, 5);
  GameController& gc = board.gc();
  test::OpenHeroTurn(board);
  Bar(board).ToggleThrow();
  ASSERT_TRUE(TapCell(board, 2, 5));
  ASSERT_TRUE(test::RunUntilHeroIdle(board));
  EXPECT_TRUE(dog->isStunned);
  EXPECT_EQ(dog->x, 2);
  EXPECT_TRUE(hero->hasShield);
  EXPECT_FALSE(hero->isBusy()) << "the throw still ends the turn";
  EXPECT_TRUE(gc.canTap);
  EXPECT_EQ(Bar(board).shieldButton->localPosition.x, UIController::kButtonXs[0]);
  EXPECT_EQ(Bar(board).dashButton->localPosition.x, -3000.0f) << "the dash button is hidden";
  // No shield piece may remain among the units while the hero still holds the shield.
  EXPECT_EQ(std::count_if(gc.units.begin(), gc.units.end(),
                          [](const Unit* u) { return u->unitType == UT::shield; }),
            0);
}

TEST(Throw, PointBlankAtAFlierOverLavaGroundsAndDrownsIt) {
  ManualBoard board({"", "", "", "", "", "..~"});
  Unit* hero = board.PlaceHero(1, 5);
  Unit* medusa = board.PlaceEnemy(UT::enemyFlying, 2, 5);
  test::OpenHeroTurn(board);
  Bar(board).ToggleThrow();
  // The hit takes the medusa out of the air, and the cell under it is lava, so it drowns where it
  // was and is not pushed.
  ASSERT_TRUE(TapCell(board, 2, 5));
  ASSERT_TRUE(test::RunUntilHeroIdle(board));
  EXPECT_TRUE(medusa->isDead);
  auto deaths = test::EventsOf(board.gc(), Kind::death);
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].text, "lava");
  EXPECT_TRUE(hero->hasShield) << "a dead target cannot be pushed: the shield stays";
}

}  // namespace
}  // namespace sh
