/*
 * Checks which units a newly built board gets, where they stand and how their components are
 * linked, in several modes. The options choose mode, depth and seeds, Build lays out the board and
 * spawns, and the tests then read the unit list and the cells. For the seeded modes a second
 * SubtractiveRandom repeats the draws for the layout, the hero and the enemies in the same order,
 * so expectations are worked out draw by draw. The helpers compare with GameController::Instance,
 * which must belong to the board under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "board/AnimationController.h"
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/MoveUnit.h"
#include "board/StunUnit.h"
#include "enemies/AI.h"
#include "enemies/Behaviors.h"
#include "player/HookUnit.h"
#include "player/Player.h"
#include "player/PushUnit.h"
#include "support/BoardFixture.h"

namespace sh {
namespace {

using test::Board;
using test::BoardOptions;
using Kind = Unit::UnitType;
using Ability = Unit::AbilityType;
using Type = Tile::Type;

// Gives null when the node has no such component, which the tests also use to show that a unit
// lacks a role.
template <class T>
T* Get(const Unit* u) {
  return u->node()->GetComponent<T>();
}

// Holds when the behaviour exists and points to its own unit, the current controller and the AI on
// the same node. If a unit had no AI, two null pointers would compare equal, so the test of the
// kinds asserts the AI separately.
template <class B>
bool HasLinkedBehavior(const Unit* u) {
  const B* b = Get<B>(u);
  return b && b->unit == u && b->gc == GameController::Instance && b->ai == Get<AI>(u);
}

bool HasAbility(const Unit* u, Ability a) {
  return std::find(u->abilityTypes.begin(), u->abilityTypes.end(), a) != u->abilityTypes.end();
}

// The pointers kept in the unit must be the components on its node, and those must point back. A
// failed ASSERT leaves this function but not its caller, so the calling test goes on with its own
// checks.
void ExpectRoleComponents(const Unit* u) {
  SCOPED_TRACE(u->node()->name);
  ASSERT_NE(u->moveUnit, nullptr);
  EXPECT_EQ(u->moveUnit, Get<MoveUnit>(u));
  EXPECT_EQ(u->moveUnit->unit, u);
  EXPECT_EQ(u->moveUnit->GC, GameController::Instance);
  EXPECT_EQ(u->stunUnit, Get<StunUnit>(u));
  ASSERT_NE(u->pushUnit, nullptr);
  EXPECT_EQ(u->pushUnit->unit, u);
  EXPECT_EQ(u->pushUnit->GC, GameController::Instance);
  ASSERT_NE(u->hookUnit, nullptr);
  EXPECT_EQ(u->hookUnit->unit, u);
  EXPECT_EQ(u->hookUnit->GC, GameController::Instance);
  ASSERT_NE(u->animationController, nullptr);
  EXPECT_EQ(u->animationController, Get<AnimationController>(u));
  EXPECT_EQ(u->animationController->unit, u);
}

// A wall stands strictly between the two cells of one row or column.
bool WallBetween(const Board& b, const Unit* a, const Unit* e) {
  // Each difference of comparisons gives -1, 0 or 1, the step from a towards e. From 2/5 to 6/5
  // the step is 1/0 and the loop looks at x 3, 4 and 5. The two units must share a row or column
  // but not a cell, otherwise the walk would not meet e.
  int dx = (e->x > a->x) - (e->x < a->x);
  int dy = (e->y > a->y) - (e->y < a->y);
  for (int x = a->x + dx, y = a->y + dy; x != e->x || y != e->y; x += dx, y += dy)
    if (b.At(x, y)->type == Type::wall) return true;
  return false;
}

// Keeps the order of the enemy list, which the tests match with the roster and the draws position
// by position.
std::vector<Kind> Kinds(const Board& b) {
  std::vector<Kind> out;
  for (Unit* u : b.Enemies()) out.push_back(u->unitType);
  return out;
}

TEST(SpawningTest, HeroHangsAboveAFloorCellReadyToLeap) {
  Board b;
  b.Build();
  Unit* hero = b.gc->player;
  ASSERT_NE(hero, nullptr);
  ASSERT_FALSE(b.gc->units.empty());
  // The hero is placed first and takes ID 101; the enemies' IDs go on from 102.
  EXPECT_EQ(b.gc->units.front(), hero);
  EXPECT_EQ(hero->unitType, Kind::player);
  EXPECT_EQ(hero->ID, 101);
  EXPECT_EQ(hero->node()->name, "Player / 101");
  EXPECT_EQ(hero->node()->Parent(), b.gc->unitAnchor);
  const Tile* cell = b.At(hero->x, hero->y);
  EXPECT_EQ(cell->type, Type::floor);
  EXPECT_EQ(cell->unit, hero);
  Vec3 above = GameController::UnitPosition(hero->x, hero->y);
  // The node waits 3000 units above its cell, while x, y and the cell's unit pointer already name
  // the place where the hero will land.
  above.y += 3000.0f;
  EXPECT_EQ(hero->node()->localPosition, above);
  EXPECT_TRUE(hero->hasShield);
  EXPECT_FALSE(hero->isEnemy);
  EXPECT_EQ(Get<AI>(hero), nullptr);
  const Player* role = Get<Player>(hero);
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(role->unit, hero);
  EXPECT_EQ(role->GC, b.gc);
  ExpectRoleComponents(hero);
  EXPECT_EQ(hero->sprite->spriteName, "player");
  ASSERT_NE(hero->SWF, nullptr);
  EXPECT_EQ(hero->SWF->clipName, "player");
  EXPECT_EQ(hero->SWF->color, Color::White());
  EXPECT_EQ(hero->SWF->sortingOrder, cell->sprite->sortingOrder + 2);
}

TEST(SpawningTest, DepthOneHasOneOfEachFirstKindOutOfTheHerosSight) {
  const std::vector<Kind> expected{Kind::enemyMelee, Kind::enemyArcher, Kind::enemyBomb,
                                   Kind::enemyRam};
  // Layout and cells vary with the engine seed, so many boards are tried; a single one might have
  // no enemy in line with the hero at all.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Board b(BoardOptions{.engineSeed = seed});
    b.Build();
    EXPECT_EQ(Kinds(b), expected) << "seed " << seed;
    const Unit* hero = b.gc->player;
    for (const Unit* e : b.Enemies()) {
      // Without a shared row or column there is no line of sight, and WallBetween could not be
      // used.
      if (e->x != hero->x && e->y != hero->y) continue;
      EXPECT_TRUE(WallBetween(b, hero, e))
          << "seed " << seed << ": " << e->node()->name << " sees the hero";
    }
  }
}

TEST(SpawningTest, DeeperBoardsRepeatTheRoster) {
  struct Case {
    const char* mode;
    int depth;
    int maxDepth;
  };
  const Case cases[] = {{"normal", 2, 10},
                        {"normal", 7, 10},
                        {"normal", 8, 10},
                        {"expert", 7, 16},
                        {"expert", 16, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " depth " + std::to_string(c.depth));
    Board b(BoardOptions{.mode = c.mode, .depth = c.depth, .maxDepth = c.maxDepth});
    b.Build();
    std::vector<Kind> kinds = Kinds(b);
    // There are three more enemies than the depth: 5 at depth 2, 10 at depth 7 and 19 at depth 16.
    ASSERT_EQ(kinds.size(), static_cast<size_t>(c.depth + 3));
    // The roster has ten places and starts over after them. At depth 8 the eleventh enemy has j =
    // 10, and 10 % 10 gives place 0 again, which is the second enemyMelee counted below.
    for (size_t j = 0; j < kinds.size(); ++j)
      EXPECT_EQ(kinds[j], SpawnController::roster[j % 10]) << "enemy " << j;
  }
  Board eight(BoardOptions{.depth = 8});
  eight.Build();
  std::vector<Kind> kinds = Kinds(eight);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), Kind::enemyMelee), 2);
  EXPECT_EQ(kinds.back(), Kind::enemyMelee);
}

TEST(SpawningTest, EachKindGetsItsBehaviourFlagsAndClip) {
  struct Case {
    Kind kind;
    const char* clip;
    std::function<bool(const Unit*)> behaviour;
    bool canThrowBomb, flying, canBlock;
  };
  // enemyBlocker has the same behaviour as enemyMelee and differs by canBlock. enemyWaller is
  // expected to have no attack behaviour, so it gets a check of its own.
  const Case cases[] = {
      {Kind::enemyMelee, "meleeAnim", HasLinkedBehavior<StabBehavior>, false, false, false},
      {Kind::enemyArcher, "rangedAnim", HasLinkedBehavior<ShootBehavior>, false, false, false},
      {Kind::enemyRam, "pushAnim", HasLinkedBehavior<RamBehavior>, false, false, false},
      {Kind::enemyBomb, "bombAnim", HasLinkedBehavior<ThrowBombBehavior>, true, false, false},
      {Kind::enemyFlying, "flyingAnim", HasLinkedBehavior<TeleportBehavior>, false, true, false},
      {Kind::enemyHook, "hookAnim", HasLinkedBehavior<HookBehavior>, false, false, false},
      {Kind::enemyBlocker, "blockerAnim", HasLinkedBehavior<StabBehavior>, false, false, true},
      {Kind::enemyLeaper, "leaperAnim", HasLinkedBehavior<PushBehavior>, false, false, false},
      {Kind::enemyWaller, "wallerAnim",
       [](const Unit* u) { return Get<AttackBehavior>(u) == nullptr; }, false, false, false},
      {Kind::enemyObstructor, "obstructorAnim", HasLinkedBehavior<ObstructorBehavior>, false, false,
       false},
  };
  // Depth 7 gives 7 + 3 = 10 enemies, just enough for each of the ten cases to occur once.
  Board b(BoardOptions{.depth = 7});
  b.Build();
  std::vector<Unit*> enemies = b.Enemies();
  ASSERT_EQ(enemies.size(), 10u);
  for (const Case& c : cases) {
    auto it = std::find_if(enemies.begin(), enemies.end(),
                           [&](Unit* u) { return u->unitType == c.kind; });
    ASSERT_NE(it, enemies.end()) << Name(c.kind);
    const Unit* u = *it;
    SCOPED_TRACE(u->node()->name);
    EXPECT_TRUE(c.behaviour(u));
    std::vector<AttackBehavior*> behaviours;
    // Collecting by the base class finds a second behaviour of another type, which the check for
    // the expected one would miss. The limit is "at most one" because enemyWaller has none.
    u->node()->GetComponentsInChildren(behaviours);
    EXPECT_LE(behaviours.size(), 1u);
    EXPECT_EQ(u->canThrowBomb, c.canThrowBomb);
    EXPECT_EQ(u->isFlying, c.flying);
    EXPECT_EQ(u->canFly, c.flying);
    EXPECT_EQ(u->canBlock, c.canBlock);
    EXPECT_TRUE(u->isEnemy);
    EXPECT_TRUE(u->canThink);
    EXPECT_TRUE(u->abilityTypes.empty());
    const AI* ai = Get<AI>(u);
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->unit, u);
    EXPECT_EQ(ai->gc, b.gc);
    ExpectRoleComponents(u);
    EXPECT_EQ(u->sprite->spriteName, Name(c.kind));
    ASSERT_NE(u->SWF, nullptr);
    EXPECT_EQ(u->SWF->clipName, c.clip);
    EXPECT_EQ(u->SWF->root.Child("anim_clip").sequence, "idle");
    EXPECT_EQ(u->node()->name, std::string(Name(c.kind)) + " / " + std::to_string(u->ID));
    EXPECT_EQ(u->node()->localPosition, GameController::UnitPosition(u->x, u->y));
    // Sprite and clip are drawn two orders above the tile they stand on, so the value depends on
    // the cell.
    const int order = b.At(u->x, u->y)->sprite->sortingOrder + 2;
    EXPECT_EQ(u->sprite->sortingOrder, order);
    EXPECT_EQ(u->SWF->sortingOrder, order);
  }
  // Ids continue after the hero's in placement order.
  for (size_t j = 0; j < enemies.size(); ++j) EXPECT_EQ(enemies[j]->ID, 102 + static_cast<int>(j));
}

TEST(SpawningTest, CandidateCellsLeaveOutTheHerosLines) {
  Board b;
  b.FillFloor();
  // The wall on 4/7 cuts the hero's column above him, while the lava on 6/4 lies in his row to
  // show that lava does not block the view.
  b.PutTile(4, 7, Type::wall);
  b.PutTile(6, 4, Type::lava);
  b.PutUnit(4, 4, Kind::player);
  b.PutUnit(5, 6, Kind::enemyMelee);
  std::vector<Tile*> candidates = b.scene.spawn->GetEnemyCandidateTiles();
  std::set<std::pair<int, int>> cells;
  for (Tile* t : candidates) cells.emplace(t->x, t->y);
  // The order, row by row and then by x, matters because the spawner picks a cell by its index in
  // this list; another order would give other cells for the same seed.
  EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end(), [](Tile* a, Tile* c) {
    return a->y != c->y ? a->y < c->y : a->x < c->x;
  }));
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(cells.count({i, 4})) << i << "/4 is on the hero's row";
    // Below the wall the column is visible from y 0 to 6. The cells on 4/8 and 4/9 are hidden
    // behind it and must be offered.
    if (i < 7) {
      EXPECT_FALSE(cells.count({4, i})) << "4/" << i << " is on the hero's column";
    }
  }
  EXPECT_TRUE(cells.count({4, 8})) << "behind the wall";
  EXPECT_TRUE(cells.count({4, 9})) << "behind the wall";
  EXPECT_TRUE(cells.count({5, 5})) << "diagonal neighbour";
  EXPECT_TRUE(cells.count({3, 3})) << "diagonal neighbour";
  EXPECT_FALSE(cells.count({5, 6})) << "occupied";
  EXPECT_FALSE(cells.count({4, 7})) << "wall";
  // 100 cells less the row (10), the column above the wall (6 more), the wall and the enemy.
  EXPECT_EQ(candidates.size(), 100u - 10 - 6 - 1 - 1);
}

// Goes through 30 daily seeds. An enemy is either of a basic kind without listed abilities or a
// mimic with two different ones, whose components must match those abilities.
TEST(SpawningTest, DailyHoldsOnlyBasicKindsAndTwoAbilityMimics) {
  const std::set<Kind> basic{Kind::enemyMelee, Kind::enemyArcher, Kind::enemyRam,
                             Kind::enemyHook,  Kind::enemyBomb,   Kind::enemyFlying};
  int shieldMimics = 0, flyingMimics = 0, singles = 0;
  for (int32_t seed = 1; seed <= 30; ++seed) {
    Board b(BoardOptions{.mode = "daily", .seed = seed});
    b.Build();
    EXPECT_EQ(b.Enemies().size(), 4u);
    for (const Unit* u : b.Enemies()) {
      SCOPED_TRACE(u->node()->name);
      if (u->unitType != Kind::enemyMimic) {
        ++singles;
        EXPECT_TRUE(basic.count(u->unitType));
        EXPECT_TRUE(u->abilityTypes.empty());
        EXPECT_FALSE(u->canBlock);
        EXPECT_EQ(u->sprite->spriteName, Name(u->unitType));
        continue;
      }
      ASSERT_EQ(u->abilityTypes.size(), 2u);
      EXPECT_NE(u->abilityTypes[0], u->abilityTypes[1]);
      EXPECT_EQ(u->SWF->clipName, "mimicAnimation");
      EXPECT_EQ(u->sprite->spriteName, "enemyMimic");
      // Comparing two truth values works in both directions: an ability without its component
      // fails, and so does a component without its ability.
      EXPECT_EQ(u->canBlock, HasAbility(u, Ability::shield));
      EXPECT_EQ(u->canThrowBomb, HasAbility(u, Ability::bomb));
      EXPECT_EQ(Get<StabBehavior>(u) != nullptr, HasAbility(u, Ability::meele));
      EXPECT_EQ(Get<ShootBehavior>(u) != nullptr, HasAbility(u, Ability::ranged));
      EXPECT_EQ(Get<RamBehavior>(u) != nullptr, HasAbility(u, Ability::push));
      EXPECT_EQ(Get<HookBehavior>(u) != nullptr, HasAbility(u, Ability::hook));
      EXPECT_EQ(Get<TeleportBehavior>(u) != nullptr, HasAbility(u, Ability::teleport));
      EXPECT_EQ(Get<ThrowBombBehavior>(u) != nullptr, HasAbility(u, Ability::bomb));
      EXPECT_EQ(u->isFlying, u->canFly);
      // The controller picks the active ability; a shield is never the one shown.
      EXPECT_NE(u->animationController->currentActiveAbility, Ability::shield);
      EXPECT_EQ(Get<AI>(u)->nextAbilityType, u->animationController->currentActiveAbility);
      // A bool counts as 0 or 1 here. The totals must end above zero, or the checks for mimics and
      // single kinds might have passed without meeting one.
      shieldMimics += u->canBlock;
      flyingMimics += u->canFly;
    }
  }
  EXPECT_GT(shieldMimics, 0);
  EXPECT_GT(flyingMimics, 0);
  EXPECT_GT(singles, 0);
}

// Repeats the board's draws on a generator of its own: layout, hero's cell, then for each enemy
// the kind, the abilities with the flying chance for a mimic, and the cell. Leaving out or
// swapping a draw would put the later ones out of step.
TEST(SpawningTest, DailyEnemiesFollowTheDrawOrder) {
  const Ability one[] = {Ability::meele, Ability::ranged, Ability::push,
                         Ability::hook,  Ability::bomb,   Ability::teleport};
  for (int32_t seed : {2, 18122026, 31}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Board b(BoardOptions{.mode = "daily", .seed = seed, .depth = 3});
    b.Build();
    SubtractiveRandom r(seed);
    test::ReplayLayout(r);
    // The value is not needed, but the draw for the hero's cell has to be taken to keep in step
    // with the board.
    r.Next(0, static_cast<int>(test::FloorCells(*b.gc).size()));

    // The candidates at the first draw: those still free plus those taken, in row order.
    std::vector<Unit*> enemies = b.Enemies();
    // After the build the taken cells are missing from the candidates. Adding the enemies' cells
    // and sorting by row restores the list as it was before the first enemy, so that a drawn index
    // means the same cell.
    std::vector<Tile*> candidates = b.scene.spawn->GetEnemyCandidateTiles();
    for (Unit* u : enemies) candidates.push_back(b.At(u->x, u->y));
    std::sort(candidates.begin(), candidates.end(),
              [](Tile* a, Tile* c) { return a->y != c->y ? a->y < c->y : a->x < c->x; });

    ASSERT_EQ(enemies.size(), 6u);
    for (const Unit* u : enemies) {
      SCOPED_TRACE(u->node()->name);
      // The upper bound is exclusive, so the draw gives 1 for a single ability or 2 for a mimic.
      int c = r.Next(1, 3);
      if (c == 1) {
        int pick = r.Next(0, 6);
        EXPECT_EQ(u->unitType, SpawnController::KindForAbility(one[pick]));
        EXPECT_TRUE(u->abilityTypes.empty());
      } else {
        std::vector<Ability> left{Ability::meele, Ability::ranged,   Ability::push,  Ability::hook,
                                  Ability::bomb,  Ability::teleport, Ability::shield};
        int first = r.Next(0, 7);
        Ability a = left[first];
        // The first ability is removed so that the second cannot repeat it, hence the bound of 6
        // after 7. If both draws are 0, the first takes meele and the second takes ranged, which
        // has moved to the front.
        left.erase(left.begin() + first);
        int second = r.Next(0, 6);
        EXPECT_EQ(u->unitType, Kind::enemyMimic);
        EXPECT_EQ(u->abilityTypes, (std::vector<Ability>{a, left[second]}));
        int fly = r.Next(0, 101);
        // Of the 101 values from 0 to 100, the 25 from 0 to 24 make the mimic fly.
        EXPECT_EQ(u->canFly, fly <= 24);
      }
      int d = r.Next(0, static_cast<int>(candidates.size()));
      EXPECT_EQ(std::pair(u->x, u->y), std::pair(candidates[d]->x, candidates[d]->y));
      // A taken cell leaves the list, so the next enemy draws from one fewer and the indices
      // behind it move down.
      candidates.erase(candidates.begin() + d);
    }
    EXPECT_EQ(*b.gc->seededRand, r) << "the board drew more than the enemies need";
  }
}

TEST(SpawningTest, OdyseeDayDrawsCountHeartsGoalAndKinds) {
  for (int day = 1; day <= 12; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    Board b(BoardOptions{.mode = "odysee", .seed = day, .odyseeDay = day});
    b.Build();
    SubtractiveRandom r(day);
    test::ReplayLayout(r);
    r.Next(0, static_cast<int>(test::FloorCells(*b.gc).size()));
    // The enemies number 7 to 19 and the hearts 1 to 3. The goal depends on the number drawn just
    // before: with 7 enemies it is Next(1, 4), so 1 to 3, which is n - 4 at most.
    int n = r.Next(7, 20);
    int health = r.Next(1, 4);
    int goal = r.Next(1, n - 3);
    ASSERT_TRUE(b.gc->odyseeData.has_value());
    EXPECT_EQ(b.gc->odyseeData->day, day);
    EXPECT_EQ(b.gc->odyseeData->health, health);
    EXPECT_EQ(b.gc->odyseeData->goal, goal);
    EXPECT_EQ(b.gc->playerHealth, health);
    EXPECT_GE(goal, 1);
    EXPECT_LE(goal, n - 4);
    std::vector<Kind> kinds = Kinds(b);
    ASSERT_EQ(kinds.size(), static_cast<size_t>(n));
    for (size_t j = 0; j < kinds.size(); ++j) {
      // Each enemy draws its place in the roster anew, so unlike the normal mode a kind may repeat
      // early or be missing.
      int position = r.Next(0, 10);
      EXPECT_EQ(kinds[j], SpawnController::roster[position]) << "enemy " << j;
    }
    EXPECT_EQ(*b.gc->seededRand, r) << "odyssee cells must come from the engine random";
  }
}

// The day's seed fixes layout, hero, kinds and goals, while the enemies' cells come from the
// engine's random and may change between attempts.
TEST(SpawningTest, OdyseeAttemptsOfOneDayShareKindsButNotNecessarilyCells) {
  auto attempt = [](uint64_t engineSeed) {
    Board b(BoardOptions{.mode = "odysee", .seed = 7, .engineSeed = engineSeed, .odyseeDay = 7});
    b.Build();
    return test::Snapshot(b);
  };
  test::SeededSnapshot first = attempt(1);
  // One differing attempt is enough. Three are compared with the first because a single pair could
  // place its enemies alike by chance.
  bool cellsDiffer = false;
  for (uint64_t engineSeed = 2; engineSeed <= 4; ++engineSeed) {
    test::SeededSnapshot again = attempt(engineSeed);
    EXPECT_EQ(again.cells, first.cells);
    EXPECT_EQ(again.hero, first.hero);
    EXPECT_EQ(again.kinds, first.kinds);
    EXPECT_EQ(again.odysee, first.odysee);
    cellsDiffer = cellsDiffer || again.at != first.at;
  }
  EXPECT_TRUE(cellsDiffer);
}

// The hero's cell is fixed in this mode, and no enemies are spawned by the build.
TEST(SpawningTest, TutorialStartsTheHeroOnOneOneAlone) {
  Board b(BoardOptions{.mode = "tutorial"});
  b.Build();
  ASSERT_NE(b.gc->player, nullptr);
  EXPECT_EQ(b.gc->player->x, 1);
  EXPECT_EQ(b.gc->player->y, 1);
  EXPECT_EQ(b.At(1, 1)->unit, b.gc->player);
  EXPECT_EQ(b.gc->units.size(), 1u);
  EXPECT_TRUE(b.Enemies().empty());
}

// Checks the link between list and cells from both ends: each unit found on a cell must be in the
// list and know its own coordinates, and the number of occupied cells must equal the length of the
// list, so no listed unit is without a cell.
TEST(SpawningTest, EveryUnitStandsOnExactlyOneCell) {
  struct Case {
    const char* mode;
    int depth;
  };
  const Case cases[] = {{"normal", 1}, {"normal", 9}, {"expert", 16},
                        {"daily", 1},  {"odysee", 1}, {"tutorial", 1}};
  for (const Case& c : cases) {
    for (int seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(std::string(c.mode) + " seed " + std::to_string(seed));
      // Depth 16 needs a run of 16 depths, so the maximum is raised for that case and stays at 10
      // for the others.
      Board b(BoardOptions{.mode = c.mode,
                           .seed = seed,
                           .depth = c.depth,
                           .maxDepth = c.depth > 10 ? 16 : 10,
                           .engineSeed = static_cast<uint64_t>(seed),
                           .odyseeDay = seed});
      b.Build();
      // A set drops duplicates, so a smaller size than the list's reveals a unit entered twice.
      std::set<const Unit*> listed(b.gc->units.begin(), b.gc->units.end());
      EXPECT_EQ(listed.size(), b.gc->units.size()) << "a unit is listed twice";
      size_t occupied = 0;
      for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
          const Unit* u = b.At(x, y)->unit;
          if (!u) continue;
          ++occupied;
          EXPECT_TRUE(listed.count(u));
          EXPECT_EQ(u->x, x);
          EXPECT_EQ(u->y, y);
          EXPECT_EQ(b.At(x, y)->type, Type::floor);
        }
      }
      EXPECT_EQ(occupied, b.gc->units.size());
    }
  }
}

}  // namespace
}  // namespace sh
