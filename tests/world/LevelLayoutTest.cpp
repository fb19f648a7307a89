/*
 * Builds 10 by 10 boards on a headless engine and checks what level building leaves on them: which
 * cells, names, sprites, draw orders, spikes, runes, exit and chest. A test either lets Build()
 * make a whole board from a seed, or lays a floor by hand with FillFloor(), puts a few pieces on
 * it and calls the single step under test. For the seeded modes a second SubtractiveRandom with
 * the same seed repeats the draws, so a board has to match both in its results and in how far the
 * generator has moved. Timed parts, such as the hero's entry and a rune's turn, are advanced with
 * RunSeconds() to just before and just after the expected moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/GameController.h"
#include "board/RuneTile.h"
#include "board/SpikeWall.h"
#include "platform/engine/Log.h"
#include "player/TutorialController.h"
#include "support/BoardFixture.h"

namespace sh {
namespace {

using test::Board;
using test::BoardOptions;
using Type = Tile::Type;

// Below every valid index, because the templates are numbered from 0.
constexpr int kNoTemplate = -1;

// Which of the nine templates quadrant q of a built board shows.
int TemplateOf(const Board& b, int q) {
  const auto& parts = LevelController::LevelParts();
  // The first template whose 25 cells all match wins. Quadrants are numbered left to right, then
  // top to bottom: q = 3 gives column offset 3 % 2 * 5 = 5 and row offset 3 / 2 * 5 = 5, so it
  // covers x and y from 5 to 9. Template rows are indexed by y first, while At takes x first.
  for (size_t i = 0; i < parts.size(); ++i) {
    bool same = true;
    for (int row = 0; row < 5 && same; ++row)
      for (int col = 0; col < 5 && same; ++col)
        same = test::CellCode(b.At((q % 2) * 5 + col, (q / 2) * 5 + row)) ==
               parts[i][static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (same) return static_cast<int>(i);
  }
  return kNoTemplate;
}

// The bounds test must come first, since At would otherwise be asked for a cell off the board. A
// place outside the board therefore counts as no wall, and callers that care about the edge have
// to test for it themselves.
bool IsWallAt(const Board& b, int x, int y) {
  return GameController::InBounds(x, y) && b.At(x, y)->type == Type::wall;
}

TEST(LevelLayoutTest, QuadrantsUseFourDifferentTemplates) {
  // Collected over all seeds, to show that the choice for quadrant 0 varies and is not merely
  // different from the other three.
  std::set<int> seenTopLeft;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Board b(BoardOptions{.engineSeed = seed});
    b.Build();
    std::set<int> used;
    for (int q = 0; q < 4; ++q) {
      int index = TemplateOf(b, q);
      ASSERT_NE(index, kNoTemplate) << "seed " << seed << " quadrant " << q;
      used.insert(index);
    }
    // A set drops duplicates, so a template used twice on one board would leave fewer than four
    // entries.
    EXPECT_EQ(used.size(), 4u) << "seed " << seed;
    seenTopLeft.insert(TemplateOf(b, 0));
  }
  // Four distinct values could still come from a draw limited to a few templates; at least five
  // are wanted over the 40 seeds.
  EXPECT_GT(seenTopLeft.size(), 4u) << "the first quadrant's template is not drawn";
}

TEST(LevelLayoutTest, CellsGetNamesIdsAndPositionsInBuildOrder) {
  Board b;
  b.Build();
  // Quadrant by quadrant, row by row: (0,0) is first, (5,0) the 26th, (0,5) the 51st.
  EXPECT_EQ(b.At(0, 0)->ID, 1);
  // A quadrant takes 25 consecutive IDs and a row within it 5, so (4,0) ends the first row with 5
  // and (0,1) starts the next with 6. (9,9) closes the fourth quadrant with 4 * 25 = 100.
  EXPECT_EQ(b.At(4, 0)->ID, 5);
  EXPECT_EQ(b.At(0, 1)->ID, 6);
  EXPECT_EQ(b.At(5, 0)->ID, 26);
  EXPECT_EQ(b.At(0, 5)->ID, 51);
  EXPECT_EQ(b.At(9, 9)->ID, 100);
  // The hero gets the next ID after the 100 cells, so the board has to be complete before the hero
  // is made.
  EXPECT_EQ(b.gc->player->ID, 101);

  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const Tile* t = b.At(x, y);
      ASSERT_EQ(t->x, x);
      ASSERT_EQ(t->y, y);
      Vec3 expected = GameController::TilePosition(x, y);
      // Lava lies lower than the other cells, so its node is offset from the plain grid position.
      if (t->type == Type::lava) expected.y -= Tile::kLavaDrop;
      EXPECT_EQ(t->node()->localPosition, expected) << x << "/" << y;
      const std::string xy = std::to_string(x) + "/" + std::to_string(y);
      const std::string& name = t->node()->name;
      std::string prefix;
      switch (test::CellCode(t)) {
        case LevelController::kFloor:
          prefix = t->isExit ? "Exit " : "Floor ";
          break;
        case LevelController::kWall:
          prefix = t->isHookWall ? "Hook Wall " : "Wall ";
          break;
        case LevelController::kLava:
          prefix = "Lava ";
          break;
        case LevelController::kSpikeWall:
          // A spike wall whose spikes were all dropped still reports the spike wall code but is
          // named as a plain wall, so the flag is tested before the hook.
          prefix = !t->isSpikeWall ? "Wall " : t->isHookWall ? "Spike Wall Hook " : "Spike Wall ";
          break;
        case LevelController::kRune:
          prefix = "Floor Rune ";
          break;
      }
      EXPECT_EQ(name, prefix + xy);
    }
  }
}

TEST(LevelLayoutTest, CellCodesDressTheirCells) {
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    Board b(BoardOptions{.engineSeed = seed});
    b.Build();
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        const Tile* t = b.At(x, y);
        SCOPED_TRACE(t->node()->name);
        switch (test::CellCode(t)) {
          case LevelController::kLava:
            // The tile's own sprite is fully transparent here; the lava is shown by the "lava"
            // clip, the light and the particles checked below.
            EXPECT_EQ(t->sprite->color.a, 0.0f);
            EXPECT_TRUE(t->lavaLight->active());
            EXPECT_EQ(t->selectionSprite->node()->localPosition, Tile::kSelectionOnLava);
            ASSERT_NE(t->swf, nullptr);
            EXPECT_EQ(t->swf->clipName, "lava");
            ASSERT_NE(t->lavaParticle, nullptr);
            EXPECT_EQ(t->lavaParticle->Parent(), t->node());
            break;
          case LevelController::kRune:
            EXPECT_TRUE(t->hasRune);
            EXPECT_TRUE(t->runeSprite->enabled);
            EXPECT_EQ(t->runeSprite->node()->localRotation, Tile::RuneRotation(t->runeDir));
            break;
          case LevelController::kSpikeWall: {
            // The bottom spikes hang lower on a hook wall, at -33 instead of -9, so the offset has
            // to follow the hook flag.
            Vec3 bottom{0.0f, t->isHookWall ? -33.0f : -9.0f, 0.0f};
            EXPECT_EQ(t->spikeSpriteBottom->node()->localPosition, bottom);
            break;
          }
          default:
            EXPECT_FALSE(t->hasRune);
            break;
        }
        if (t->type == Type::floor && !t->isExit) {
          const std::string& s = t->sprite->spriteName;
          // The last character is the variant digit: "tileFloorWall3" splits into the stem
          // "tileFloorWall" and the digit 3. This holds for depths before the last one; there the
          // names end in "_Gold" instead.
          const std::string stem = s.substr(0, s.size() - 1);
          EXPECT_TRUE(stem == "tileFloor" || stem == "tileFloorWall") << s;
          EXPECT_TRUE(s.back() >= '0' && s.back() <= '4') << s;
        }
      }
    }
  }
}

// The seeded modes promise one draw order; a board rebuilt from the same seed
// must come out identical, so every draw is checked against a replay.
TEST(LevelLayoutTest, SeededLayoutFollowsTheDrawOrder) {
  // Both modes take their layout from the run's own generator, seeded with the given number, and
  // not from the engine's.
  for (const char* mode : {"daily", "odysee"}) {
    for (int32_t seed : {1, 20240305, 777}) {
      SCOPED_TRACE(std::string(mode) + " seed " + std::to_string(seed));
      Board b(BoardOptions{.mode = mode, .seed = seed});
      b.Build();
      SubtractiveRandom replay(seed);
      // The replay generator must be left where the layout draws end, because the hero's draw
      // below goes on from the same object.
      test::ExpectedLayout expected = test::ReplayLayout(replay);
      for (int q = 0; q < 4; ++q) EXPECT_EQ(TemplateOf(b, q), expected.templates[q]);
      for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
          const Tile* t = b.At(x, y);
          const test::ExpectedCell& e = expected.cells[x][y];
          ASSERT_EQ(test::CellCode(t), e.code) << x << "/" << y;
          EXPECT_EQ(t->isHookWall, e.hook) << x << "/" << y;
          // The direction means something only on a rune cell; on other cells there is no draw to
          // compare it with.
          if (e.code == LevelController::kRune) {
            EXPECT_EQ(t->runeDir, e.rune) << x << "/" << y;
          }
          if (e.code != LevelController::kSpikeWall) continue;
          const auto* w = t->node()->GetComponent<SpikeWall>();
          // A drawn face survives only if the neighbour on that side is no wall and the side is
          // not the board's edge. The edge needs its own test because IsWallAt answers false
          // outside the board. Faces are in the order top, bottom, left, right, and y grows
          // downwards, so y - 1 is the cell above.
          EXPECT_EQ(w->hasSpikesTop, e.faces[0] && !IsWallAt(b, x, y - 1) && y > 0);
          EXPECT_EQ(w->hasSpikesBottom, e.faces[1] && !IsWallAt(b, x, y + 1) && y < 9);
          EXPECT_EQ(w->hasSpikesLeft, e.faces[2] && !IsWallAt(b, x - 1, y) && x > 0);
          EXPECT_EQ(w->hasSpikesRight, e.faces[3] && !IsWallAt(b, x + 1, y) && x < 9);
        }
      }
      // The hero's cell is the next draw.
      std::vector<Tile*> floors = test::FloorCells(*b.gc);
      // The upper bound is exclusive, so the result is a valid index into floors. The list must
      // hold the same cells in the same order as the one the hero was placed from; one extra or
      // missing draw before this point would pick another cell.
      int index = replay.Next(0, static_cast<int>(floors.size()));
      EXPECT_EQ(b.gc->player->x, floors[index]->x);
      EXPECT_EQ(b.gc->player->y, floors[index]->y);
    }
  }
}

TEST(LevelLayoutTest, SeededBoardsDependOnTheSeedAlone) {
  for (const char* mode : {"daily", "odysee"}) {
    SCOPED_TRACE(mode);
    // Takes both seeds apart, so that the engine's seed can change while the run's seed stays the
    // same.
    auto build = [mode](int32_t seed, uint64_t engineSeed) {
      Board b(BoardOptions{.mode = mode, .seed = seed, .engineSeed = engineSeed});
      b.Build();
      return test::Snapshot(b);
    };
    test::SeededSnapshot first = build(5032024, 1);
    // Same run seed, very different engine seed: whatever still matches cannot depend on the
    // engine's generator.
    test::SeededSnapshot again = build(5032024, 987654);
    test::SeededSnapshot other = build(6032024, 1);
    EXPECT_EQ(first.cells, again.cells);
    EXPECT_EQ(first.hero, again.hero);
    EXPECT_EQ(first.kinds, again.kinds);
    EXPECT_EQ(first.skills, again.skills);
    // Positions are compared for the daily mode only; for the other mode the test asks for the
    // same cells, hero, kinds and skills but makes no demand on where they stand.
    if (std::string(mode) == "daily") {
      EXPECT_EQ(first.at, again.at);
    }
    EXPECT_NE(first.cells, other.cells);
  }
}

TEST(LevelLayoutTest, UnseededModesLeaveTheRunGeneratorAlone) {
  for (const char* mode : {"normal", "expert", "tutorial"}) {
    Board b(BoardOptions{.mode = mode});
    // These modes get a generator they are not meant to use. After the build it must still equal a
    // fresh one with the same seed, so even a single draw from it would show.
    b.gc->seededRand.emplace(42);
    b.Build();
    EXPECT_EQ(*b.gc->seededRand, SubtractiveRandom(42)) << mode;
  }
}

TEST(LevelLayoutTest, SpikesNeverFaceTheEdgeOrAWall) {
  // Both counters guard against a test that passes because it met no spike wall, or none that lost
  // all its spikes.
  int spikeWalls = 0;
  int bare = 0;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    Board b(BoardOptions{.engineSeed = seed});
    b.Build();
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        const Tile* t = b.At(x, y);
        const auto* w = t->node()->GetComponent<SpikeWall>();
        // Only spike walls carry this component, and it stays on the cell when the last spike has
        // gone, which is how bare ones are counted below.
        if (!w) continue;
        ++spikeWalls;
        SCOPED_TRACE(t->node()->name);
        const bool top = w->hasSpikesTop, bottom = w->hasSpikesBottom;
        const bool left = w->hasSpikesLeft, right = w->hasSpikesRight;
        EXPECT_FALSE(top && (y == 0 || IsWallAt(b, x, y - 1)));
        EXPECT_FALSE(bottom && (y == 9 || IsWallAt(b, x, y + 1)));
        EXPECT_FALSE(left && (x == 0 || IsWallAt(b, x - 1, y)));
        EXPECT_FALSE(right && (x == 9 || IsWallAt(b, x + 1, y)));
        EXPECT_EQ(t->spikeSpriteTop->enabled, top);
        EXPECT_EQ(t->spikeSpriteBottom->enabled, bottom);
        EXPECT_EQ(t->spikeSpriteLeft->enabled, left);
        EXPECT_EQ(t->spikeSpriteRight->enabled, right);
        // The flag follows the faces that are left, not the kind of cell that was planned: with
        // all four gone the cell is no longer a spike wall.
        EXPECT_EQ(t->isSpikeWall, top || bottom || left || right);
        if (!t->isSpikeWall) ++bare;
      }
    }
  }
  EXPECT_GT(spikeWalls, 100);
  EXPECT_GT(bare, 0) << "no spike wall ever lost all its spikes";
}

TEST(LevelLayoutTest, SpikeFacesDropTowardsWallsAndTheEdge) {
  // Each case starts with spikes on all four sides and lists the ones that must remain after its
  // walls and the board's edge are taken into account.
  struct Case {
    const char* what;
    int x, y;
    std::vector<std::pair<int, int>> walls;
    std::array<bool, 4> kept;  // top, bottom, left, right
  };
  // In the bottom row case, (3,9) loses its top face to the wall at (3,8) and its bottom face to
  // the edge, which leaves left and right.
  const Case cases[] = {
      {"corner keeps the inner faces", 0, 0, {}, {false, true, false, true}},
      {"walls left and below", 5, 5, {{4, 5}, {5, 6}}, {true, false, false, true}},
      {"bottom row", 3, 9, {{3, 8}}, {false, false, true, true}},
      {"boxed in", 5, 5, {{5, 4}, {5, 6}, {4, 5}, {6, 5}}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b;
    b.FillFloor();
    for (auto [wx, wy] : c.walls) b.PutTile(wx, wy, Type::wall);
    SpikeWall* w = b.PutSpikeWall(c.x, c.y, {true, true, true, true});
    // The neighbours must be in place before this call, because it decides from the cells around
    // the wall which faces to drop.
    w->UpdateSpikePositions();
    EXPECT_EQ(w->hasSpikesTop, c.kept[0]);
    EXPECT_EQ(w->hasSpikesBottom, c.kept[1]);
    EXPECT_EQ(w->hasSpikesLeft, c.kept[2]);
    EXPECT_EQ(w->hasSpikesRight, c.kept[3]);
    const Tile* t = b.At(c.x, c.y);
    EXPECT_EQ(t->spikeSpriteTop->enabled, c.kept[0]);
    EXPECT_EQ(t->spikeSpriteBottom->enabled, c.kept[1]);
    EXPECT_EQ(t->spikeSpriteLeft->enabled, c.kept[2]);
    EXPECT_EQ(t->spikeSpriteRight->enabled, c.kept[3]);
    const bool any = c.kept[0] || c.kept[1] || c.kept[2] || c.kept[3];
    EXPECT_EQ(t->isSpikeWall, any);
    const std::string xy = std::to_string(c.x) + "/" + std::to_string(c.y);
    EXPECT_EQ(t->node()->name, (any ? "Spike Wall " : "Wall ") + xy);
  }
}

TEST(LevelLayoutTest, SpikeSetupDrawsDistinctFaces) {
  std::array<int, 5> counts{};
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    Board b(BoardOptions{.engineSeed = seed});
    b.FillFloor();
    // The wall stands in the middle of an open floor, so no face is dropped for a neighbour and
    // the number seen afterwards is the number drawn.
    SpikeWall* w = b.PutSpikeWall(5, 5, {false, false, false, false});
    w->Setup();
    const Tile* t = b.At(5, 5);
    int n = w->hasSpikesTop + w->hasSpikesBottom + w->hasSpikesLeft + w->hasSpikesRight;
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 4);
    ++counts[static_cast<size_t>(n)];
    EXPECT_TRUE(w->setupDone);
    EXPECT_TRUE(t->isSpikeWall);
    EXPECT_EQ(t->spikeSpriteTop->enabled, w->hasSpikesTop);
    EXPECT_EQ(t->spikeSpriteRight->enabled, w->hasSpikesRight);
  }
  // Every count from 1 to 4 has to turn up within the 200 seeds, which shows that neither end of
  // the range is cut off.
  for (int n = 1; n <= 4; ++n) EXPECT_GT(counts[static_cast<size_t>(n)], 0) << n << " faces";
}

TEST(LevelLayoutTest, SpikeWallInTheSeededModesDrawsCountThenFaces) {
  for (int32_t seed : {3, 99, 2024}) {
    Board b(BoardOptions{.mode = "daily", .seed = seed});
    b.FillFloor();
    SpikeWall* w = b.PutSpikeWall(5, 5, {false, false, false, false});
    w->Setup();
    SubtractiveRandom r(seed);
    // The upper bound is exclusive, so this gives 1 to 4 faces.
    int count = r.Next(1, 5);
    std::vector<int> faces{0, 1, 2, 3};
    std::array<bool, 4> expected{};
    // Faces are drawn without putting them back, so none can come twice. If k is 1 both times, the
    // first draw takes face 1 (bottom) and leaves {0, 2, 3}, and the second takes face 2 (left).
    // Erasing must keep the order of the rest, or later indices would name other faces.
    for (int i = 0; i < count; ++i) {
      int k = r.Next(0, static_cast<int>(faces.size()));
      expected[static_cast<size_t>(faces[static_cast<size_t>(k)])] = true;
      faces.erase(faces.begin() + k);
    }
    EXPECT_EQ(w->hasSpikesTop, expected[0]) << seed;
    EXPECT_EQ(w->hasSpikesBottom, expected[1]) << seed;
    EXPECT_EQ(w->hasSpikesLeft, expected[2]) << seed;
    EXPECT_EQ(w->hasSpikesRight, expected[3]) << seed;
    EXPECT_EQ(*b.gc->seededRand, r) << "more draws than count and faces";
  }
}

TEST(LevelLayoutTest, FourSidedSpikeWallIsNeverAHookWall) {
  // All the walls here ask to be hook walls; hook tells whether that wish survives. A wall needs
  // at least one side without spikes, as the third case has on its right.
  struct Case {
    bool lastDepth;
    std::array<bool, 4> faces;
    bool hook;
    const char* sprite;
  };
  const Case cases[] = {
      {false, {true, true, true, true}, false, "tileWall"},
      {true, {true, true, true, true}, false, "tileWall_Gold"},
      {false, {true, true, true, false}, true, "tileWallGold"},
  };
  for (const Case& c : cases) {
    Board b(BoardOptions{.depth = c.lastDepth ? 10 : 1});
    b.FillFloor();
    b.PutSpikeWall(5, 5, c.faces, true);
    // The hook flag is settled together with the spikes, so name, sprite and spike offset are read
    // only after this call.
    b.scene.level->SettleSpikeWalls();
    const Tile* t = b.At(5, 5);
    EXPECT_EQ(t->isHookWall, c.hook) << c.sprite;
    EXPECT_EQ(t->sprite->spriteName, c.sprite);
    if (!c.hook) {
      EXPECT_EQ(t->node()->name, "Spike Wall 5/5");
      EXPECT_EQ(t->spikeSpriteBottom->node()->localPosition, (Vec3{0.0f, -9.0f, 0.0f}));
    }
  }
  // Every side facing a wall: the spikes go, and still the wall is no hook wall.
  Board b;
  b.FillFloor();
  // These four walls enclose (5,5), so every spike is dropped. The refusal must come from the four
  // sides the wall had at first, not from the number left, which is zero.
  for (auto [x, y] : {std::pair{5, 4}, {5, 6}, {4, 5}, {6, 5}}) b.PutTile(x, y, Type::wall);
  b.PutSpikeWall(5, 5, {true, true, true, true}, true);
  b.scene.level->SettleSpikeWalls();
  EXPECT_FALSE(b.At(5, 5)->isHookWall);
  EXPECT_FALSE(b.At(5, 5)->isSpikeWall);
}

TEST(LevelLayoutTest, TutorialBoardIsFixed) {
  Board b(BoardOptions{.mode = "tutorial"});
  b.Build();
  for (int q = 0; q < 4; ++q) {
    const auto& part = TutorialController::levelParts[static_cast<size_t>(q)];
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 5; ++col)
        EXPECT_EQ(test::CellCode(b.At((q % 2) * 5 + col, (q / 2) * 5 + row)), part[row][col])
            << "quadrant " << q << " row " << row << " column " << col;
  }
  // (6,7) lies in the fourth quadrant, at column 1 and row 2 of its part. The direction is fixed
  // for the lesson and not drawn.
  EXPECT_EQ(b.At(6, 7)->runeDir, Tile::RuneDir::down);
  const auto* spikes = b.At(2, 3)->node()->GetComponent<SpikeWall>();
  ASSERT_NE(spikes, nullptr);
  EXPECT_TRUE(spikes->hasSpikesBottom);
  EXPECT_TRUE(b.At(2, 3)->spikeSpriteBottom->enabled);
  EXPECT_FALSE(spikes->hasSpikesLeft) << "its left neighbour is a spike wall";
  // Plain walls of the lesson are never hook walls.
  for (auto [x, y] : {std::pair{4, 7}, {4, 8}, {4, 9}, {6, 5}, {9, 5}, {5, 6}})
    EXPECT_FALSE(b.At(x, y)->isHookWall) << x << "/" << y;
}

TEST(LevelLayoutTest, DrawOrderRisesRowByRow) {
  Board b;
  b.Build();
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const Tile* t = b.At(x, y);
      SCOPED_TRACE(t->node()->name);
      // A row takes steps of 5, and a wall stands 3 above the floor of its row. A wall in row 2
      // gets 10 + 10 + 3 = 23, so its bottom spikes at 26 come out above the floor of row 3 at 25,
      // while its top spikes at 22 stay behind the wall itself.
      int a = 10 + 5 * y + (t->type == Type::wall ? 3 : 0);
      EXPECT_EQ(t->sprite->sortingOrder, a);
      EXPECT_EQ(t->selectionSprite->sortingOrder, a + 1);
      EXPECT_EQ(t->previewSprite->sortingOrder, a + 1);
      EXPECT_EQ(t->runeSprite->sortingOrder, a + 1);
      EXPECT_EQ(t->spikeSpriteBottom->sortingOrder, a + 3);
      EXPECT_EQ(t->spikeSpriteLeft->sortingOrder, a + 3);
      EXPECT_EQ(t->spikeSpriteRight->sortingOrder, a + 3);
      EXPECT_EQ(t->spikeSpriteTop->sortingOrder, a - 1);
      if (t->type == Type::lava) {
        EXPECT_EQ(t->lavaLight->GetComponent<SpriteRenderer>()->sortingOrder, a + 4);
        EXPECT_EQ(t->lavaParticle->GetComponent<ParticleEffect>()->sortingOrder, a + 3);
        EXPECT_EQ(t->swf->sortingOrder, a);
      }
    }
  }
  // The same number as the floor of the last row, 10 + 5 * 9 = 55. Visuals added later take their
  // order from this value, so raising it once per cell would push them far too high.
  EXPECT_EQ(b.gc->layerManager->highestLayer, 55) << "raised once per row";
}

TEST(LevelLayoutTest, CheckerTintOnFloorsWithOddCoordinateSum) {
  for (bool last : {false, true}) {
    Board b(BoardOptions{.depth = last ? 10 : 1});
    b.Build();
    const Color odd = last ? Color::Bytes(230, 230, 230) : Color::Bytes(251, 247, 241);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        const Tile* t = b.At(x, y);
        // Lava is skipped because its sprite is transparent and has no tint to compare.
        if (t->type == Type::lava) continue;
        // Only floors take part in the checker pattern: (1,0) is tinted and (1,1) is not, and a
        // wall stays white wherever it stands.
        bool tinted = t->type == Type::floor && (x + y) % 2 == 1;
        EXPECT_EQ(t->sprite->color, tinted ? odd : Color::White()) << t->node()->name;
      }
    }
  }
}

TEST(LevelLayoutTest, WallTopsFollowTheWallBelowAndAbove) {
  // Expected sprite for each wall before the last depth and on it; the last depth appends "_Gold"
  // to the whole name, even after the hook wall's own "Gold".
  struct Case {
    int x, y;
    const char* normal;
    const char* last;
  };
  // Walls: a column at the top edge, a column of three in the middle, a hook
  // pair standing on the bottom row, a lone wall and a lone bottom-row wall.
  const Case cases[] = {
      {3, 0, "tileWallTop", "tileWallTop_Gold"},  // top row: capped above, never an end
      {3, 1, "tileWall", "tileWall_Gold"},        // floor below: no top
      {5, 4, "tileWallTopEnd", "tileWallTopEnd_Gold"},
      {5, 5, "tileWallTop", "tileWallTop_Gold"},
      {5, 6, "tileWall", "tileWall_Gold"},
      {7, 8, "tileWallTopEndGold", "tileWallTopEndGold_Gold"},
      {7, 9, "tileWallTopGold", "tileWallTopGold_Gold"},
      {1, 5, "tileWall", "tileWall_Gold"},
      {9, 9, "tileWallTopEnd", "tileWallTopEnd_Gold"},
  };
  // A wall shows its top when another wall or the bottom edge is below it, and the top is an end
  // when no wall is above. So (5,4) ends the column, (5,5) continues it and (5,6), with floor
  // below, keeps the plain front.
  for (bool last : {false, true}) {
    Board b(BoardOptions{.depth = last ? 10 : 1});
    b.FillFloor();
    for (const Case& c : cases) {
      Tile* t = b.PutTile(c.x, c.y, Type::wall);
      // Walls put down by hand get their base sprite here, so that the visual pass has a name to
      // start from.
      t->sprite->spriteName = last ? "tileWall_Gold" : "tileWall";
    }
    // The flags have to be set before UpdateVisuals, which picks the hook variant from them.
    b.At(7, 8)->isHookWall = true;
    b.At(7, 9)->isHookWall = true;
    b.scene.level->UpdateVisuals();
    for (const Case& c : cases)
      EXPECT_EQ(b.At(c.x, c.y)->sprite->spriteName, last ? c.last : c.normal) << c.x << "/" << c.y;
  }
}

TEST(LevelLayoutTest, LavaTopsAndFloorEdges) {
  Board b;
  b.FillFloor();
  // A lava column from the top edge down: only cells with lava above them get the top sprite, so
  // (2,0) keeps the plain one.
  b.PutTile(2, 0, Type::lava);
  b.PutTile(2, 1, Type::lava);
  b.PutTile(2, 2, Type::lava);
  b.PutTile(6, 4, Type::wall);
  b.PutRune(7, 4);
  b.scene.level->UpdateVisuals();
  EXPECT_EQ(b.At(2, 0)->sprite->spriteName, "tileLava");
  EXPECT_EQ(b.At(2, 1)->sprite->spriteName, "tileLavaTop");
  EXPECT_EQ(b.At(2, 2)->sprite->spriteName, "tileLavaTop");
  // True when the name begins with the stem, whatever digit follows.
  auto isEdge = [&](int x, int y) {
    return b.At(x, y)->sprite->spriteName.rfind("tileFloorWall", 0) == 0;
  };
  // Column 0 has the board's border on its left, which counts as a wall. Only the left side
  // matters: (5,4) has its wall on the right and stays a plain floor.
  EXPECT_TRUE(isEdge(0, 3));
  EXPECT_TRUE(isEdge(7, 4)) << "a rune next to a wall is a floor edge too";
  EXPECT_FALSE(isEdge(3, 0)) << "lava on the left is no wall";
  EXPECT_FALSE(isEdge(5, 4));
  EXPECT_EQ(b.At(7, 4)->sprite->spriteName.size(), std::string("tileFloorWall0").size());

  Board gold(BoardOptions{.depth = 10});
  gold.FillFloor();
  gold.scene.level->UpdateVisuals();
  // The gold edge has a single variant, so no digit follows the stem.
  EXPECT_EQ(gold.At(0, 4)->sprite->spriteName, "tileFloorWall_Gold");
}

TEST(LevelLayoutTest, WallCapsStandAboveTopRowWalls) {
  for (bool last : {false, true}) {
    Board b(BoardOptions{.depth = last ? 10 : 1});
    b.FillFloor();
    b.PutTile(0, 0, Type::wall);
    b.PutTile(4, 0, Type::wall);
    // A wall in row 1 has a cell above it and must get no cap, so the count below stays at two.
    b.PutTile(6, 1, Type::wall);
    b.scene.level->UpdateVisuals();
    b.scene.level->UpdateVisuals();  // dressing again must not add caps
    ASSERT_EQ(b.gc->extraWalls.size(), 2u);
    const int columns[] = {0, 4};
    for (size_t i = 0; i < 2; ++i) {
      const Tile* cap = b.gc->extraWalls[i];
      const int x = columns[i];
      EXPECT_EQ(cap->node()->name, "Extra Wall " + std::to_string(x) + "/0");
      EXPECT_EQ(cap->node()->Parent(), b.gc->tileAnchor);
      EXPECT_EQ(cap->node()->localPosition,
                (Vec3{static_cast<float>(GameController::gridXPos[x]), 111.0f, 0.0f}));
      EXPECT_EQ(cap->sprite->spriteName, last ? "tileWallTopEnd_Gold" : "tileWallTopEnd");
      // One below the wall it stands on, so the cap is drawn behind it.
      EXPECT_EQ(cap->sprite->sortingOrder, b.At(x, 0)->sprite->sortingOrder - 1);
    }
  }
  // Templates 4 and 7 put a wall in the top-left corner.
  int cornerWalls = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Board b(BoardOptions{.engineSeed = seed});
    b.Build();
    size_t topWalls = 0;
    for (int x = 0; x < 10; ++x) topWalls += b.At(x, 0)->type == Type::wall;
    EXPECT_EQ(b.gc->extraWalls.size(), topWalls);
    // Caps are made from left to right, so one for column 0 has to be the first in the list.
    // Column 0 is the case a search starting at 1 would miss.
    if (b.At(0, 0)->type == Type::wall) {
      ++cornerWalls;
      EXPECT_EQ(b.gc->extraWalls.front()->node()->name, "Extra Wall 0/0");
    }
  }
  EXPECT_GT(cornerWalls, 0);
}

TEST(LevelLayoutTest, BorderFollowsTheDepth) {
  // The border is dressed apart from the cells, so its sprites, strip colours and dust are checked
  // for both looks.
  for (bool last : {false, true}) {
    Board b(BoardOptions{.depth = last ? 10 : 1});
    b.Build();
    LevelController* level = b.scene.level;
    EXPECT_EQ(level->fakeWall->spriteName, last ? "tileWall_Gold" : "tileWall");
    const Color strip = last ? Color::Bytes(152, 187, 246) : Color::White();
    for (SpriteRenderer* s :
         {level->fakeWallTop, level->fakeWallLeft, level->fakeWallRight, level->fakeWallBottom})
      EXPECT_EQ(s->color, strip);
    EXPECT_EQ(level->dust->startColor,
              last ? Color::Bytes(227, 8, 31) : Color::Bytes(225, 178, 121));
  }
}

TEST(LevelLayoutTest, LastDepthUsesGoldSprites) {
  Board b(BoardOptions{.depth = 10});
  b.Build();
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const Tile* t = b.At(x, y);
      // Lava has no gold sprite. The exit needs no exception, because on the last depth it keeps
      // its gold floor under the chest.
      if (t->type == Type::lava) continue;
      EXPECT_NE(t->sprite->spriteName.find("_Gold"), std::string::npos) << t->node()->name;
    }
  }
}

// --- the exit ---

TEST(LevelLayoutTest, ExitIsTheFarthestFreeFloorBelowTheFallingHero) {
  // Each list of cells takes the place of plain floor, except taken, which puts enemies on it;
  // exit is the one cell that must be chosen.
  struct Case {
    const char* what;
    std::pair<int, int> hero;
    std::vector<std::pair<int, int>> walls;
    std::vector<std::pair<int, int>> runes;
    std::vector<std::pair<int, int>> lava;
    std::vector<std::pair<int, int>> taken;
    std::pair<int, int> exit;
  };
  // Walls off the bottom row except for columns 2 and 6. Both are two columns from a hero in
  // column 4, which makes a tie that the next cases break by blocking one or both.
  std::vector<std::pair<int, int>> row9;
  for (int x = 0; x < 10; ++x)
    if (x != 2 && x != 6) row9.emplace_back(x, 9);
  const Case cases[] = {
      {"open board", {4, 0}, {}, {}, {}, {}, {9, 9}},
      {"hero on the right", {8, 3}, {}, {}, {}, {}, {0, 9}},
      {"tie goes to the first in row order", {4, 0}, row9, {}, {}, {}, {2, 9}},
      {"runes are skipped", {4, 0}, row9, {{2, 9}}, {}, {}, {6, 9}},
      {"lava is skipped", {4, 0}, row9, {}, {{2, 9}}, {}, {6, 9}},
      {"occupied cells are skipped", {4, 0}, row9, {}, {}, {{2, 9}, {6, 9}}, {9, 8}},
      // (8, 9) beats (9, 8): a row lower outweighs a column farther across.
      {"lower row beats a wider offset", {0, 0}, {{9, 9}}, {}, {}, {}, {8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b;
    b.FillFloor();
    for (auto [x, y] : c.walls) b.PutTile(x, y, Type::wall);
    for (auto [x, y] : c.runes) b.PutRune(x, y);
    for (auto [x, y] : c.lava) b.PutTile(x, y, Type::lava);
    for (auto [x, y] : c.taken) b.PutUnit(x, y, Unit::UnitType::enemyMelee);
    b.PutUnit(c.hero.first, c.hero.second, Unit::UnitType::player);
    const Tile* exit = b.scene.level->ChooseExitTile();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(std::pair(exit->x, exit->y), c.exit);
  }
}

TEST(LevelLayoutTest, ExitOnBuiltBoardsIsAFreePlainFloor) {
  for (const char* mode : {"normal", "daily", "odysee"}) {
    for (int seed = 1; seed <= 15; ++seed) {
      // Both seeds are set because the unseeded mode varies with the engine's seed and the others
      // with the run's.
      Board b(BoardOptions{.mode = mode, .seed = seed, .engineSeed = static_cast<uint64_t>(seed)});
      b.Build();
      const Tile* exit = b.scene.level->exit;
      ASSERT_NE(exit, nullptr) << mode << " " << seed;
      EXPECT_EQ(exit->type, Type::floor);
      EXPECT_FALSE(exit->hasRune);
      EXPECT_EQ(exit->unit, nullptr);
      EXPECT_TRUE(exit->isExit);
      EXPECT_TRUE(exit->isExitLocked);
      EXPECT_EQ(exit->node()->name,
                "Exit " + std::to_string(exit->x) + "/" + std::to_string(exit->y));
      // The border on the left throws the same shadow as a wall there, hence the separate test for
      // column 0.
      const bool shadow = exit->x == 0 || IsWallAt(b, exit->x - 1, exit->y);
      EXPECT_EQ(exit->sprite->spriteName, shadow ? "tileExitShadow" : "tileExit");
      // Counted over the whole board, so that an exit flag left on a second cell would be noticed.
      int exits = 0;
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) exits += b.At(x, y)->isExit;
      EXPECT_EQ(exits, 1);
      EXPECT_EQ(b.gc->chest, nullptr);
    }
  }
}

TEST(LevelLayoutTest, LastDepthPutsTheChestOnTheExit) {
  struct Case {
    const char* mode;
    int depth;
    const char* chest;
  };
  const Case cases[] = {{"normal", 10, "tileExitFleece"},
                        {"expert", 16, "tileExitApple"},
                        {"daily", 10, "tileExitShield"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Depth and maxDepth are equal, which makes each of these boards the last one even though
    // expert goes down to 16.
    Board b(BoardOptions{.mode = c.mode, .seed = 11, .depth = c.depth, .maxDepth = c.depth});
    b.Build();
    const Tile* exit = b.scene.level->exit;
    ASSERT_NE(exit, nullptr);
    const std::string& floor = exit->sprite->spriteName;
    EXPECT_EQ(floor.rfind("tileFloor", 0), 0u) << floor << ": the exit keeps its floor";
    EXPECT_NE(floor.find("_Gold"), std::string::npos) << floor;
    Node* chest = b.gc->chest;
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->Parent(), b.gc->unitAnchor);
    // The chest hangs under the unit anchor but stands on the exit's grid position, raised by 90.
    EXPECT_EQ(chest->localPosition,
              (Vec3{static_cast<float>(GameController::gridXPos[exit->x]),
                    static_cast<float>(GameController::gridYPos[exit->y] + 90), 0.0f}));
    const auto* sprite = chest->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->spriteName, c.chest);
    // Floor, chest and glow follow each other in steps of one, so the glow is drawn over the chest
    // and the chest over the floor.
    EXPECT_EQ(sprite->sortingOrder, exit->sprite->sortingOrder + 1);
    Node* glow = chest->Find("chestParticle");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetComponent<ParticleEffect>()->sortingOrder, sprite->sortingOrder + 1);
  }
}

TEST(LevelLayoutTest, ChestGetsItsGlowWhenTheArtHasNone) {
  Board b(BoardOptions{.depth = 10});
  // Registered before Build, so that the chest is made from a node with a sprite but no
  // "chestParticle" child, and the glow has to be added by the board.
  b.engine.pool.RegisterPrefab("chest", [] {
    auto n = std::make_unique<Node>("chest");
    n->AddComponent<SpriteRenderer>();
    return n;
  });
  b.Build();
  ASSERT_NE(b.gc->chest, nullptr);
  Node* glow = b.gc->chest->Find("chestParticle");
  ASSERT_NE(glow, nullptr);
  ASSERT_NE(glow->GetComponent<ParticleEffect>(), nullptr);
  EXPECT_EQ(glow->GetComponent<ParticleEffect>()->sortingOrder,
            b.gc->chest->GetComponent<SpriteRenderer>()->sortingOrder + 1);
}

TEST(LevelLayoutTest, EntryLeapBringsTheHeroDownAndStartsTheFirstTurn) {
  LogCapture log;
  Board b;
  b.Build();
  Unit* hero = b.gc->player;
  const Vec3 cell = GameController::UnitPosition(hero->x, hero->y);
  EXPECT_EQ(hero->node()->localPosition.y, cell.y + 3000.0f);
  // A cast to a reference throws if the engine runs with another audio class, so the test cannot
  // go on with a null pointer.
  auto& audio = dynamic_cast<HeadlessAudio&>(b.engine.audio());
  const int layerBefore = b.gc->layerManager->highestLayer;

  // The checks fall at 0.45, 0.55 and 0.90 seconds after the build: before the wait is over, just
  // after the leap has begun, and once the hero has landed.
  b.RunSeconds(0.45);
  EXPECT_EQ(hero->node()->localPosition.y, cell.y + 3000.0f) << "waits half a second first";
  EXPECT_EQ(audio.PlayCount("jumpSwoosh"), 0u);

  b.RunSeconds(0.1);
  EXPECT_EQ(audio.PlayCount("jumpSwoosh"), 1u);
  EXPECT_EQ(audio.PlayCount("jumpImpact"), 1u);
  // The leap claims a new layer step first and its particles go 25 above that, which gives 30 over
  // the old value.
  EXPECT_EQ(b.gc->layerManager->highestLayer, layerBefore + 5);
  std::vector<ParticleEffect*> effects;
  b.gc->tileAnchor->GetComponentsInChildren(effects);
  auto leap = std::find_if(effects.begin(), effects.end(),
                           [](ParticleEffect* e) { return e->effectName == "leapParticle"; });
  ASSERT_NE(leap, effects.end());
  EXPECT_EQ((*leap)->sortingOrder, layerBefore + 30);
  EXPECT_EQ((*leap)->node()->localPosition, b.gc->GetTile(hero)->node()->localPosition);
  EXPECT_EQ(hero->SWF->root.Child("_ANIM_clip").sequence, "leapDown");
  // The turn must not start while the hero is still in the air.
  EXPECT_FALSE(log.Contains("Co Next Turn From Level Controller"));

  b.RunSeconds(0.35);
  EXPECT_EQ(hero->node()->localPosition, cell);
  EXPECT_EQ(hero->SWF->root.Child("_ANIM_clip").sequence, "idle");
  EXPECT_EQ(log.Count("Co Next Turn From Level Controller"), 1u);
  EXPECT_TRUE(static_cast<bool>(b.gc->NextTurnCoroutine));
}

TEST(LevelLayoutTest, TutorialAndOdyseeEndTheEntryTheirOwnWay) {
  {
    // The braces end the first board and its log capture before the second board is made.
    LogCapture log;
    Board b(BoardOptions{.mode = "tutorial"});
    b.Build();
    b.RunSeconds(1.0);
    EXPECT_FALSE(log.Contains("Co Next Turn From Level Controller"));
    EXPECT_FALSE(static_cast<bool>(b.gc->NextTurnCoroutine));
    EXPECT_EQ(b.gc->player->node()->localPosition,
              GameController::UnitPosition(b.gc->player->x, b.gc->player->y));
  }
  {
    Board b(BoardOptions{.mode = "odysee", .seed = 4});
    b.Build();
    // Looked up right after the build to show that the panel is not made with the board but comes
    // after the landing.
    EXPECT_EQ(b.gc->gameAnchor->Find("OdysseeMenu"), nullptr);
    b.RunSeconds(1.0);
    // The day panel comes down from above the board once the hero has landed.
    Node* panel = b.gc->gameAnchor->Find("OdysseeMenu");
    ASSERT_NE(panel, nullptr);
    b.RunSeconds(0.5);
    EXPECT_EQ(panel->localPosition, (Vec3{0.0f, -710.0f, -3.0f}));
  }
}

// --- runes ---

TEST(LevelLayoutTest, RuneTurnsAQuarterClockwiseWhenSwitched) {
  // One full circle, including the step from left back to up, where a plain increment of the
  // direction would run past the last value.
  const std::pair<Tile::RuneDir, Tile::RuneDir> turns[] = {
      {Tile::RuneDir::up, Tile::RuneDir::right},
      {Tile::RuneDir::right, Tile::RuneDir::down},
      {Tile::RuneDir::down, Tile::RuneDir::left},
      {Tile::RuneDir::left, Tile::RuneDir::up},
  };
  for (auto [from, to] : turns) {
    Board b;
    b.FillFloor();
    RuneTile* rune = b.PutRune(3, 4);
    rune->SetRuneDirection(from);
    auto& audio = dynamic_cast<HeadlessAudio&>(b.engine.audio());
    const int layerBefore = b.gc->layerManager->highestLayer;
    rune->StartCoroutine(rune->CoSwitch());
    // The two steps add up to 0.35 seconds and so enclose the moment of the turn at 0.3.
    b.RunSeconds(0.25);
    EXPECT_EQ(b.At(3, 4)->runeDir, from) << "turns only after 0.3 s";
    b.RunSeconds(0.1);
    EXPECT_EQ(b.At(3, 4)->runeDir, to);
    EXPECT_EQ(b.At(3, 4)->runeSprite->node()->localRotation, Tile::RuneRotation(to));
    EXPECT_EQ(audio.PlayCount("exitOpen"), 1u);
    std::vector<ParticleEffect*> effects;
    b.gc->tileAnchor->GetComponentsInChildren(effects);
    auto fx = std::find_if(effects.begin(), effects.end(),
                           [](ParticleEffect* e) { return e->effectName == "runeParticle"; });
    ASSERT_NE(fx, effects.end());
    EXPECT_EQ((*fx)->sortingOrder, layerBefore + 30);
    EXPECT_EQ((*fx)->node()->localPosition, b.At(3, 4)->node()->localPosition);
  }
}

TEST(LevelLayoutTest, RuneRerollLeavesTheRunGeneratorAlone) {
  Board b(BoardOptions{.mode = "daily", .seed = 8});
  b.FillFloor();
  RuneTile* rune = b.PutRune(3, 4);
  // A reroll happens during play and must take its direction from elsewhere; a draw from the run's
  // generator would shift all later seeded draws.
  rune->Setup(true);
  EXPECT_EQ(*b.gc->seededRand, SubtractiveRandom(8));
  EXPECT_TRUE(rune->setupDone);
  EXPECT_TRUE(b.At(3, 4)->hasRune);
  rune->Setup(false);
  // A fresh generator predicts the direction only because the reroll above used no draw. The final
  // comparison shows that the normal setup takes exactly one.
  SubtractiveRandom r(8);
  int dir = r.Next(0, 4);
  EXPECT_EQ(b.At(3, 4)->runeDir, static_cast<Tile::RuneDir>(dir));
  EXPECT_EQ(*b.gc->seededRand, r);
}

}  // namespace
}  // namespace sh
