/*
 * Throws the hook on small hand-drawn boards and checks who is pulled, where each unit stops and
 * when the hook appears and goes. Most tests go through the bar and a cell tap using the helper
 * Hook, then run frames until the hero's action has resolved. Those that need a refused throw or
 * another thrower start CoHook directly on the hero's hook unit. The rope test skips throwing
 * altogether and drives DrawRope on a hook taken from the pool. FlyingHook serves throughout to
 * tell whether a hook is out.
 */
#include <gtest/gtest.h>

#include "board/AnimationController.h"
#include "player/DrawRope.h"
#include "player/HeroTurn.h"
#include "player/HookUnit.h"

namespace sh {
namespace {

using test::ManualBoard;
using test::TapCell;
using UT = Unit::UnitType;
using Dir = Unit::MoveDir;

UIController& Bar(ManualBoard& board) { return *board.gc().uiController; }

// A failed ASSERT only leaves this helper, not the test that called it, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE. No frames are run here: the throw has only just started on return.
void Hook(ManualBoard& board, int x, int y) {
  test::OpenHeroTurn(board);
  Bar(board).ToggleHook();
  ASSERT_TRUE(TapCell(board, x, y));
}

// The thrown hook while it is out, if any.
Node* FlyingHook(ManualBoard& board) {
  // The name alone does not show that a hook is out; the pool must also count the node as spawned.
  for (const auto& child : board.gc().unitAnchor->Children())
    if (child->name == "Hook" && board.engine().pool.IsSpawned(child.get())) return child.get();
  return nullptr;
}

TEST(Hook, AtAHookWallTwoCellsAwayCarriesTheHeroOneCellAndStunsItsNeighbours) {
  // Each string is a row, counted from y = 0, so the G stands at (3, 5). From x = 1 that leaves
  // one free cell, x = 2, where the hero lands directly above the wardog at (2, 6).
  ManualBoard board({"", "", "", "", "", "...G"});
  Unit* hero = board.PlaceHero(1, 5);
  Unit* dog = board.PlaceEnemy(UT::enemyMelee, 2, 6);
  ASSERT_NO_FATAL_FAILURE(Hook(board, 3, 5));
  ASSERT_TRUE(test::RunUntilHeroIdle(board));
  EXPECT_EQ(hero->x, 2);
  EXPECT_EQ(hero->y, 5);
  EXPECT_FALSE(hero->isFlying);
  EXPECT_TRUE(dog->isStunned) << "the landing from a hook flight is a hook impact";
  EXPECT_EQ(FlyingHook(board), nullptr);
}

TEST(Hook, PullPowerDecidesWhereTheCaughtUnitStops) {
  struct Case {
    const char* name;
    const char* row;
    int tapX;
    int dogX;  // -1: drowned
    int heroX;
  };
  // The hero stands at x = 5 and the wardog at x = 1. A pull of 3 ends at 1 + 3 = 4, short of the
  // hero, who stays put. A pull of 5 ends at 1 + 5 = 6, past the hero, who finishes at 4. Tapping
  // the wardog itself takes it on to the last column, 9.
  const Case cases[] = {
      {"tap on the wardog: pulled past the hero to the edge", "..........", 1, 9, 4},
      {"tap next to the hero: pull 3", "..........", 4, 4, 5},
      {"tap behind the hero: pull 5", "..........", 6, 6, 4},
      {"behind the hero over lava", "......~...", 6, -1, 4},
  };
  for (const Case& c : cases) {
    ManualBoard board({"", "", "", "", "", c.row});
    Unit* hero = board.PlaceHero(5, 5);
    Unit* dog = board.PlaceEnemy(UT::enemyMelee, 1, 5);
    ASSERT_NO_FATAL_FAILURE(Hook(board, c.tapX, 5)) << c.name;
    ASSERT_TRUE(test::RunUntilHeroIdle(board)) << c.name;
    if (c.dogX < 0) {
      EXPECT_TRUE(dog->isDead) << c.name;
    } else {
      EXPECT_EQ(dog->x, c.dogX) << c.name;
      EXPECT_EQ(dog->hookedBy, nullptr) << c.name;
    }
    EXPECT_EQ(hero->x, c.heroX) << c.name;
    // The hero must block the cell again once the action ends, including when the wardog has been
    // pulled past.
    EXPECT_FALSE(hero->isPassable) << c.name;
    EXPECT_EQ(FlyingHook(board), nullptr) << c.name << ": the hook is back in the pool";
  }
}

// Here the catch stays at x = 4 and the hero travels from 1 to 3, the last free cell before it.
// The wardog at (3, 6) is next to that landing cell, so it takes the impact.
TEST(Hook, WallersAndBlockersHoldFastAndPullTheHeroToThem) {
  for (UT kind : {UT::enemyWaller, UT::enemyBlocker}) {
    ManualBoard board;
    Unit* hero = board.PlaceHero(1, 5);
    Unit* holder = board.PlaceEnemy(kind, 4, 5);
    Unit* dog = board.PlaceEnemy(UT::enemyMelee, 3, 6);
    ASSERT_NO_FATAL_FAILURE(Hook(board, 4, 5));
    ASSERT_TRUE(test::RunUntilHeroIdle(board));
    EXPECT_EQ(hero->x, 3) << static_cast<int>(kind);
    EXPECT_EQ(holder->x, 4);
    EXPECT_TRUE(dog->isStunned);
  }
}

TEST(Hook, AThrowThatCanCatchNothingOnlyReopensTaps) {
  struct Case {
    const char* name;
    const char* row;
    int power;
  };
  // Hero at (1, 5) throwing right.
  const Case cases[] = {
      {"hook wall right next to the hero", ".HG", 1},
      {"empty target cell", ".H......", 3},
  };
  for (const Case& c : cases) {
    ManualBoard board({"", "", "", "", "", c.row});
    Unit* hero = board.PlaceHero(1, 5);
    test::OpenHeroTurn(board);
    // Taps are closed first, so finding them open below proves that CoHook itself reopened them.
    board.gc().canTap = false;
    HookUnit* hook = hero->hookUnit;
    hook->StartCoroutine(hook->CoHook(Dir::right, c.power, hero, nullptr, 99));
    // No frame has run since the start, so the refusal has to come before the coroutine's first
    // wait.
    EXPECT_TRUE(board.gc().canTap) << c.name;
    EXPECT_EQ(FlyingHook(board), nullptr) << c.name;
    board.engine().RunFrames(30);
    EXPECT_TRUE(hero->isBusy()) << c.name << ": the player may choose again";
    EXPECT_EQ(hero->x, 1) << c.name;
  }
}

TEST(Hook, ASatyrWindsUpForFortyOneHundredthsBeforeTheHookLeaves) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(5, 5);
  Unit* satyr = board.PlaceEnemy(UT::enemyHook, 5, 1);
  ASSERT_TRUE(satyr->SWF);
  satyr->animationController = satyr->node()->AddComponent<AnimationController>();
  satyr->animationController->unit = satyr;
  satyr->isBusy(true);
  // The hero's hook unit carries out this throw too; the satyr is passed in as the thrower. From y
  // = 1, a power of 4 downwards reaches the hero at y = 5.
  HookUnit* hook = hero->hookUnit;
  const double start = board.engine().Time();
  hook->StartCoroutine(hook->CoHook(Dir::down, 4, satyr, nullptr, 99));
  EXPECT_EQ(satyr->SWF->root.Child("anim_clip").sequence, "attack");
  auto out = [&board] { return FlyingHook(board) != nullptr; };
  ASSERT_TRUE(board.engine().RunUntil(out, 120));
  const double windUp = board.engine().Time() - start;
  // The hook can only appear on a frame boundary: 0.41 s is 24.6 frames, so frame 25 at about
  // 0.417 s is the earliest. Two frames of slack are allowed above, and a tiny tolerance below for
  // rounding.
  EXPECT_GE(windUp, 0.41 - 1e-6);
  EXPECT_LT(windUp, 0.41 + 2.0 / 60.0);
  EXPECT_EQ(test::Audio(board).PlayCount("hookThrow"), 1u);
  auto done = [satyr] { return !satyr->isBusy(); };
  ASSERT_TRUE(board.engine().RunUntil(done, 900));
  board.engine().RunFrames(60);
}

TEST(Hook, TheHerosHookLeavesAtOnce) {
  ManualBoard board;
  board.PlaceHero(1, 5);
  board.PlaceEnemy(UT::enemyMelee, 5, 5);
  ASSERT_NO_FATAL_FAILURE(Hook(board, 5, 5));
  // Looked up before any frame is run, so a wind-up like the satyr's would make this null.
  Node* out = FlyingHook(board);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->GetComponent<DrawRope>()->hook->spriteName, "hook");
  EXPECT_EQ(out->localPosition, GameController::UnitPosition(2, 5));
  test::RunUntilHeroIdle(board);
}

TEST(Hook, RopeLengthRunsFromTheHookBackToTheThrower) {
  struct Case {
    Dir dir;
    const char* name;
    int dx;
    int dy;
    float length;
  };
  // Two cells out: 256 units, less the art's offsets.
  const Case cases[] = {{Dir::right, "right", 2, 0, 136.0f},
                        {Dir::left, "left", -2, 0, 136.0f},
                        {Dir::up, "up", 0, -2, 136.0f},
                        {Dir::down, "down", 0, 2, 166.0f}};
  // Cells are 128 units apart. The expected lengths are 256 - 120 = 136 for three directions and
  // 256 - 90 = 166 for down.
  for (const Case& c : cases) {
    ManualBoard board;
    Unit* hero = board.PlaceHero(4, 4);
    Node* hookNode = board.engine().pool.Spawn("Hook", board.gc().unitAnchor);
    hookNode->localPosition = GameController::UnitPosition(4 + c.dx, 4 + c.dy);
    auto* rope = hookNode->GetComponent<DrawRope>();
    ASSERT_TRUE(rope);
    // Set before Begin, which places the rope one above the hook's order: 40 gives 41.
    rope->hook->sortingOrder = 40;
    rope->Begin(hero, c.name);
    EXPECT_FLOAT_EQ(rope->rope->size.x, c.length) << c.name;
    EXPECT_FLOAT_EQ(rope->rope->size.y, 24.0f) << c.name;
    EXPECT_EQ(rope->rope->sortingOrder, 41) << c.name;
    // Halving the offset moves the hero's node one cell towards the hook, so a single step must
    // shorten the rope. Only the node moves; the unit's cell stays (4, 4).
    hero->node()->localPosition = GameController::UnitPosition(4 + c.dx / 2, 4 + c.dy / 2);
    board.engine().Step();
    EXPECT_LT(rope->rope->size.x, c.length) << c.name << ": redrawn every frame";
    // This hook was spawned by hand, with no throw to return it to the pool, so the test does that
    // itself.
    board.engine().pool.Despawn(hookNode);
    hero->node()->localPosition = GameController::UnitPosition(4, 4);
  }
}

}  // namespace
}  // namespace sh
