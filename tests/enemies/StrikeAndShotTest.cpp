/*
 * Checks what a strike or a shot does to the hero, the attacker and the board. The first two tests
 * run a whole attack through AttackNow and then read hearts, death type and logged events from the
 * GameController. The last two use Shoot, which starts the attack itself and steps the engine
 * frame by frame, recording the arrow in a Flight while it is in the air. Each case builds its own
 * ManualBoard, so hearts and events do not carry over from one case to the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/EnumNames.h"
#include "enemies/AttackBoard.h"
#include "enemies/ShootBehavior.h"

namespace sh {
namespace {

using test::ManualBoard;
using UT = Unit::UnitType;
using AT = Unit::AbilityType;
using DT = Unit::DeathType;

// The ability only matters for a mimic, which gets it as the active one with hook as the other.
// For other kinds it is ignored, so the archer rows can say meele and still shoot.
Unit* PlaceAttacker(ManualBoard& board, UT kind, AT ability, int x, int y) {
  if (kind == UT::enemyMimic) return test::PlaceMimic(board, ability, AT::hook, x, y);
  return board.PlaceEnemy(kind, x, y);
}

TEST(StrikeAndShot, EachStrikeTakesOneHeartFromTheHeroAndFreesTheAttacker) {
  struct Case {
    UT kind;
    AT ability;  // the mimic's active one
    int x, y;    // the hero stands at (5,5)
  };
  // Every attacker shares a row or column with the hero. The archer at (0,5) is five cells away
  // and the one at (5,4) is adjacent, so distance must not change the damage.
  const Case cases[] = {
      {UT::enemyMelee, AT::meele, 4, 5},  {UT::enemyBlocker, AT::meele, 5, 6},
      {UT::enemyMimic, AT::meele, 6, 5},  {UT::enemyArcher, AT::meele, 0, 5},
      {UT::enemyArcher, AT::meele, 5, 4}, {UT::enemyMimic, AT::ranged, 5, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.kind)) + " from " + std::to_string(c.x) + "/" +
                 std::to_string(c.y));
    ManualBoard board;
    Unit* hero = board.PlaceHero(5, 5);
    Unit* attacker = PlaceAttacker(board, c.kind, c.ability, c.x, c.y);
    GameController& gc = board.gc();
    ASSERT_TRUE(test::AttackNow(board, attacker));
    EXPECT_EQ(gc.playerHealth, 2);
    EXPECT_EQ(test::DamageFrom(gc, attacker), 1);
    // Counts damage from any source: together with the line above it shows that nothing else was
    // hurt.
    EXPECT_EQ(test::CountEvents(gc, BoardEvent::Kind::damage), 1);
    EXPECT_FALSE(attacker->isBusy());
    EXPECT_TRUE(test::StandsAt(board, attacker, c.x, c.y)) << "an attack is not a move";
    EXPECT_TRUE(test::StandsAt(board, hero, 5, 5));
    EXPECT_TRUE(test::Highlighted(gc).empty()) << "the aim marks are cleared";
  }
}

TEST(StrikeAndShot, TheLastHeartGoesWithTheAttackersDeathType) {
  struct Case {
    UT kind;
    AT ability;
    DT death;
  };
  const Case cases[] = {{UT::enemyMelee, AT::meele, DT::melee},
                        {UT::enemyBlocker, AT::meele, DT::melee},
                        {UT::enemyArcher, AT::meele, DT::ranged},
                        {UT::enemyMimic, AT::ranged, DT::ranged},
                        {UT::enemyMimic, AT::meele, DT::melee}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.kind));
    ManualBoard board;
    Unit* hero = board.PlaceHero(5, 5);
    Unit* attacker = PlaceAttacker(board, c.kind, c.ability, 4, 5);
    // With one heart left, a single hit has to kill.
    board.gc().playerHealth = 1;
    ASSERT_TRUE(test::AttackNow(board, attacker));
    EXPECT_TRUE(hero->isDead);
    EXPECT_EQ(board.gc().playerDeathType, c.death);
    EXPECT_EQ(test::CountEvents(board.gc(), BoardEvent::Kind::death, hero->ID), 1);
  }
}

// What the shot marked, and what the arrow looked like and where it rested in its flight.
struct Flight {
  test::Cells aimed;
  std::vector<Vec3> positions;
  std::string sprite;
  bool flipX = false;
  bool flipY = false;
  int damageWhileFlying = 0;
};

// Returns the first spawned arrow under the unit anchor, or null. The name alone is not enough,
// since an arrow handed back to the pool must not count as flying.
Node* FlyingArrow(GameController& gc) {
  for (const auto& child : gc.unitAnchor->Children())
    if (child->name == ShootBehavior::kProjectilePrefab &&
        Engine::Instance().pool.IsSpawned(child.get()))
      return child.get();
  return nullptr;
}

Flight Shoot(ManualBoard& board, Unit* centaur) {
  Flight flight;
  GameController& gc = board.gc();
  AI* ai = test::AiOf(centaur);
  EXPECT_TRUE(ai->CheckIfUnitCanAttack(true));
  ai->Attack();
  // Read before the first frame runs, because the marks are gone by the time the shot ends.
  flight.aimed = test::Highlighted(gc);
  // The 600-frame cap turns a shot that never finishes into a failed expectation below instead of
  // an endless loop.
  for (int frame = 0; frame < 600 && centaur->isBusy(); ++frame) {
    board.engine().Step();
    Node* arrow = FlyingArrow(gc);
    if (!arrow) continue;
    const auto* sprite = arrow->GetComponent<SpriteRenderer>();
    flight.sprite = sprite->spriteName;
    flight.flipX = sprite->flipX;
    flight.flipY = sprite->flipY;
    const auto& seen = flight.positions;
    // Stores a position only when it changes, so frames in which the arrow rests add nothing.
    if (seen.empty() || !(seen.back() == arrow->localPosition))
      flight.positions.push_back(arrow->localPosition);
    // Adds the running total on each frame with an arrow, so one hit seen over three frames would
    // give 3. Only zero has a clear meaning: no damage before the arrow was gone.
    flight.damageWhileFlying += test::CountEvents(gc, BoardEvent::Kind::damage);
  }
  EXPECT_FALSE(centaur->isBusy());
  EXPECT_EQ(FlyingArrow(gc), nullptr) << "the arrow goes back to the pool";
  return flight;
}

TEST(StrikeAndShot, TheArrowAppearsInFrontOfTheShooterAndHitsFromTheCellBeforeTheHero) {
  ManualBoard board;
  board.PlaceHero(5, 5);
  Unit* centaur = board.PlaceEnemy(UT::enemyArcher, 1, 5);
  board.PlacePiece(UT::bomb, 3, 5);  // flown over
  Flight flight = Shoot(board, centaur);
  EXPECT_EQ(flight.aimed, (test::Cells{{2, 5}, {3, 5}, {4, 5}, {5, 5}}));
  ASSERT_FALSE(flight.positions.empty());
  EXPECT_EQ(flight.positions.front(), GameController::UnitPosition(2, 5));
  // The hit comes in the frame the last step ends, just before the arrow settles on (4,5).
  const Vec3 last = GameController::UnitPosition(4, 5);
  // The flight runs along a row, so only x may differ from the cell's position, while y must match
  // exactly.
  EXPECT_NEAR(flight.positions.back().x, last.x, 32.0f);
  EXPECT_EQ(flight.positions.back().y, last.y);
  EXPECT_EQ(flight.damageWhileFlying, 0);
  EXPECT_EQ(test::DamageFrom(board.gc(), centaur), 1);
  EXPECT_TRUE(test::Highlighted(board.gc()).empty());
}

TEST(StrikeAndShot, TheArrowPointsAlongItsFlightAndTheShooterTurnsOnlyAcross) {
  struct Case {
    const char* what;
    Location hero;
    const char* sprite;
    bool flipX, flipY;
    float facing;  // the shooter starts facing right (-1)
  };
  // The hero is three cells from the shooter at (5,5) in each direction, and y grows downwards.
  // Two sprites cover four directions: the upward one is flipped in y for down, the leftward one
  // in x for right.
  const Case cases[] = {
      {"up", {5, 2}, "projectileUp", false, false, -1.0f},
      {"down", {5, 8}, "projectileUp", false, true, -1.0f},
      {"left", {2, 5}, "projectile", false, false, 1.0f},
      {"right", {8, 5}, "projectile", true, false, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManualBoard board;
    board.PlaceHero(c.hero.x, c.hero.y);
    Unit* centaur = board.PlaceEnemy(UT::enemyArcher, 5, 5);
    // Starting from a known facing lets the up and down cases show that the shooter keeps it; only
    // the left case changes the scale, from -1 to 1.
    centaur->Turn("right");
    Flight flight = Shoot(board, centaur);
    EXPECT_EQ(flight.sprite, c.sprite);
    EXPECT_EQ(flight.flipX, c.flipX);
    EXPECT_EQ(flight.flipY, c.flipY);
    EXPECT_EQ(centaur->node()->localScale.x, c.facing);
  }
}

}  // namespace
}  // namespace sh
