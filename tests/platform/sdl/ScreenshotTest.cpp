// Whole boards drawn without a display, written under build/screenshots/ for
// reviewers and CI, and checked coarsely: size, not blank, key pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "board/GameController.h"
#include "board/StunUnit.h"
#include "platform/assets/AssetPaths.h"
#include "platform/sdl/ClipSet.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/text/Localization.h"
#include "player/InteractionController.h"
#include "player/UIController.h"
#include "support/ShotPath.h"
#include "world/BoardInput.h"
#include "world/HeadlessGame.h"
#include "world/LevelController.h"
#include "world/ResultMenuController.h"

namespace sh {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// A mean colour with channels from 0 to 255. Distance adds the three channel differences, so it
// runs from 0 to 765: (100, 50, 20) against (90, 60, 25) gives 10 + 10 + 5 = 25. The thresholds in
// the tests are on this scale.
struct Average {
  int r = 0, g = 0, b = 0;
  int Distance(const Average& o) const {
    return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b);
  }
};

// Gives a test a headless game and an offscreen picture of it. Start builds a board, Draw renders
// the scene as it stands, and Cell and Region read the pixels of the last picture drawn. A change
// on the board therefore shows in a reading only after another Draw, and readings to be compared
// later must be kept by value.
class Screenshot : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Ok()) << session.Error();
    ASSERT_TRUE(target.Ok()) << target.Error();
    // Set before a game is started, because the board's labels get their text through this static
    // hook.
    UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
    clips.Load(AssetsDir() / "clips");
    renderer = std::make_unique<SdlRenderer>(target.Renderer(), &clips);
  }
  void TearDown() override { UIController::localize = nullptr; }

  void Start(NewBoardOptions options) {
    // A fatal assertion in a helper leaves only the helper, so the test body still runs on after a
    // failed start.
    std::string error;
    ASSERT_TRUE(game.StartNew(options, error)) << error;
    Settle();
  }
  // The turn's tints and drops take a fraction of a second; the hero's turn waits.
  void Settle() { game.engine().RunFrames(30); }
  GameController& gc() { return game.gc(); }
  void Draw() { renderer->Render(*game.engine().sceneRoot, game.engine().Time()); }
  // Takes no scene of its own: call Draw first, or the file shows an earlier state.
  void Save(const std::string& name) {
    std::filesystem::path file = ShotPath(name);
    ASSERT_TRUE(renderer->RenderToPng(file));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
  }
  // Mean colour of the middle of cell (x, y), where units stand and selections show.
  Average Cell(int x, int y) {
    Vec3 at = GameController::TilePosition(x, y);
    // The box is in world units with y pointing up, 80 wide and 70 high. A tile at (100, 200) is
    // read from x 60 to 140 and from y 240 down to 170.
    return Region(at.x - 40, at.y + 40, at.x + 40, at.y - 30);
  }
  // Averages the pixels under a world rectangle. World y grows upwards and screen y downwards, so
  // top must be the larger world value; with the two swapped the loops cover nothing.
  Average Region(float left, float top, float right, float bottom) {
    Vec2 a = renderer->camera().WorldToScreen(left, top);
    Vec2 b = renderer->camera().WorldToScreen(right, bottom);
    SDL_Surface* s = target.Surface();
    long r = 0, g = 0, bl = 0, n = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        Uint8 cr, cg, cb;
        // The pitch is a row's length in bytes, so a quarter of it is the row's length in 32-bit
        // pixels. It is used instead of the width because rows may be padded.
        SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &cr, &cg,
                   &cb);
        r += cr;
        g += cg;
        bl += cb;
        ++n;
      }
    // A rectangle narrower than a pixel covers none; it reads as black instead of dividing by
    // zero.
    if (n == 0) return {};
    return Average{static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(bl / n)};
  }
  // Not a blank or single-colour frame: many distinct colours across the picture.
  size_t DistinctColours() {
    SDL_Surface* s = target.Surface();
    std::set<Uint32> seen;
    // Every seventh pixel each way is enough to count colours: 103 columns by 183 rows, or 18849
    // samples, on a 720 by 1280 picture.
    for (int y = 0; y < s->h; y += 7)
      for (int x = 0; x < s->w; x += 7)
        seen.insert(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
    return seen.size();
  }
  // Returns the first match going row by row from y = 0, or null when no tile qualifies. The
  // strict filter matters because this tile is the reference colour others are measured against.
  Tile* EmptyFloor() {
    for (int y = 0; y < GameController::gridHeight; ++y)
      for (int x = 0; x < GameController::gridWidth; ++x) {
        Tile* t = gc().TileAt(x, y);
        // A plain floor: no wall shadow, rune, crack, tint or exit.
        if (t->type == Tile::Type::floor && !t->unit && !t->hasRune && !t->isCracked &&
            t->sprite->color == Color::White() && t != gc().levelController->exit &&
            t->sprite->spriteName.find("Wall") == std::string::npos)
          return t;
      }
    return nullptr;
  }

  // The session comes first so that it is destroyed last, after the renderer and target that need
  // SDL.
  SdlSession session{false};
  OffscreenTarget target{kWidth, kHeight};
  ClipSet clips;
  std::unique_ptr<SdlRenderer> renderer;
  HeadlessGame game;
};

TEST_F(Screenshot, DepthOneBoardAtTheFirstHeroTurn) {
  // The fixed seed gives the same board on each run, so the colour thresholds meet the same
  // picture.
  Start({.mode = "normal", .engineSeed = 7});
  Draw();
  Save("depth1-first-turn");
  EXPECT_EQ(target.Surface()->w, kWidth);
  EXPECT_EQ(target.Surface()->h, kHeight);
  EXPECT_GT(DistinctColours(), 40u);
  Tile* hero = gc().GetTile(gc().player);
  Tile* floor = EmptyFloor();
  ASSERT_TRUE(hero && floor);
  EXPECT_GT(Cell(hero->x, hero->y).Distance(Cell(floor->x, floor->y)), 40)
      << "the hero must stand out from the empty floor";
  for (Unit* enemy : gc().units) {
    if (!enemy->isEnemy) continue;
    Tile* t = gc().GetTile(enemy);
    EXPECT_GT(Cell(t->x, t->y).Distance(Cell(floor->x, floor->y)), 40) << enemy->node()->name;
  }
}

TEST_F(Screenshot, LastDepthGoldBoard) {
  Start({.mode = "normal", .engineSeed = 7});
  Draw();
  Tile* first = EmptyFloor();
  ASSERT_NE(first, nullptr);
  // Kept by value now, because the later Draw overwrites the surface this is read from.
  Average ordinaryFloor = Cell(first->x, first->y);
  ASSERT_TRUE(game.AdvanceDepth());  // through every depth to the last
  while (gc().depth < gc().maxDepth) ASSERT_TRUE(game.AdvanceDepth());
  ASSERT_TRUE(gc().IsLastDepth());
  // The last depth has its own tints and drops to finish, so the settling done in Start does not
  // cover it.
  Settle();
  Draw();
  Save("last-depth-gold");
  EXPECT_GT(DistinctColours(), 40u);
  // Looked up again, since the tile found at the first depth says nothing about this board.
  Tile* floor = EmptyFloor();
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->sprite->spriteName, "tileFloor_Gold");
  EXPECT_GT(Cell(floor->x, floor->y).Distance(ordinaryFloor), 30) << "gold floor looks different";
  ASSERT_NE(gc().chest, nullptr);
  Vec3 chest = gc().chest->WorldPosition();
  EXPECT_GT(Region(chest.x - 40, chest.y + 40, chest.x + 40, chest.y - 40)
                .Distance(Cell(floor->x, floor->y)),
            40)
      << "the chest shows on the exit";
}

// Puts an enemy two cells from the hero along a free line with room behind it.
bool StageEnemyInLine(GameController& gc) {
  Tile* hero = gc.GetTile(gc.player);
  Unit* enemy = nullptr;
  // Keeps the last enemy that cannot block, so that the shield bash is staged on one without a
  // block of its own.
  for (Unit* u : gc.units)
    if (u->isEnemy && !u->canBlock) enemy = u;
  if (!hero || !enemy) return false;
  const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
  for (const auto& d : dirs) {
    bool free = true;
    // Four free floor cells are needed: the enemy goes on the second, leaving the third and fourth
    // behind it. With the hero at (2, 3) and direction (1, 0), cells (3, 3) to (6, 3) are checked
    // and the enemy lands on (4, 3). A cell off the board gives null and rules the direction out,
    // as does any unit in the way, the chosen enemy included.
    for (int step = 1; step <= 4 && free; ++step) {
      Tile* t = gc.TileAt(hero->x + d[0] * step, hero->y + d[1] * step);
      free = t && t->type == Tile::Type::floor && !t->unit;
    }
    if (!free) continue;
    gc.MoveUnitToTile(enemy, hero->x + d[0] * 2, hero->y + d[1] * 2);
    return true;
  }
  // No direction was free; the board has not been changed.
  return false;
}

TEST_F(Screenshot, ShieldBashTargetingWithLandingTiles) {
  Start({.mode = "normal", .engineSeed = 7});
  ASSERT_TRUE(StageEnemyInLine(gc()));
  Draw();
  // Taken after the enemy is staged and before the shield is raised, so moving the enemy does not
  // count as a highlight.
  std::vector<std::pair<Tile*, Average>> before;
  for (int x = 0; x < GameController::gridWidth; ++x)
    for (int y = 0; y < GameController::gridHeight; ++y)
      before.emplace_back(gc().TileAt(x, y), Cell(x, y));
  game.scene().ui->ToggleShield();
  // Gives the highlights time to show before they are measured.
  game.engine().RunFrames(20);
  Draw();
  Save("bash-targeting");
  ASSERT_FALSE(game.scene().interaction->pushLandingTiles.empty());
  int marked = 0;
  for (auto& [tile, colour] : before) {
    // Only cells the game says are highlighted are compared; the count below keeps the test from
    // passing with none.
    if (!tile->isHighlighted) continue;
    ++marked;
    EXPECT_GT(Cell(tile->x, tile->y).Distance(colour), 20)
        << "highlight not visible at " << tile->x << "," << tile->y;
  }
  EXPECT_GE(marked, 2);
}

TEST_F(Screenshot, DangerDisplayTintsThreatenedCells) {
  Start({.mode = "normal", .engineSeed = 7});
  Draw();
  Save("danger-display");
  std::vector<std::pair<Tile*, Average>> tinted;
  for (int x = 0; x < GameController::gridWidth; ++x)
    for (int y = 0; y < GameController::gridHeight; ++y) {
      Tile* t = gc().TileAt(x, y);
      const Color c = t->sprite->color;  // the danger tint, not the floor's checker shade
      // Picks a tint that lowers green but leaves red high. White (1, 1, 1) fails on green, and an
      // even grey of 0.7 fails on red.
      if (t->type == Tile::Type::floor && !t->unit && !t->hasRune && c.g < 0.8f && c.r > 0.9f)
        tinted.emplace_back(t, Cell(x, y));
    }
  ASSERT_FALSE(tinted.empty()) << "enemies threaten some cells at the first turn";
  // Nothing else is changed between the two pictures, so a cell's difference comes from the tint
  // going away.
  gc().ToggleDangerTileDisplay(false);
  game.engine().RunFrames(20);
  Draw();
  for (auto& [tile, colour] : tinted) {
    Average now = Cell(tile->x, tile->y);
    EXPECT_GT(now.Distance(colour), 25) << tile->x << "," << tile->y;
    EXPECT_GT(now.g, colour.g) << "the tint takes green away";
  }
}

TEST_F(Screenshot, ActionBarWithTheDashButtonShown) {
  Start({.mode = "normal", .engineSeed = 7});
  UIController& ui = *game.scene().ui;
  ASSERT_TRUE(ui.shieldButton && ui.dashButton);
  Draw();
  // Measured before the swap: the dash button is expected to take over this very place.
  Vec3 slot = ui.shieldButton->WorldPosition();
  Average shieldFace = Region(slot.x - 120, slot.y + 80, slot.x + 120, slot.y - 80);
  ui.ToggleDashButton(true);
  Draw();
  Save("action-bar-dash");
  EXPECT_NEAR(ui.dashButton->WorldPosition().x, slot.x, 0.5f);
  Average dashFace = Region(slot.x - 120, slot.y + 80, slot.x + 120, slot.y - 80);
  EXPECT_GT(dashFace.Distance(Average{46, 33, 27}), 30) << "a button stands in the slot";
  // Any difference will do, since the two buttons may look alike except for their words.
  EXPECT_NE(dashFace.Distance(shieldFace), 0) << "its label changed from shield to dash";
}

TEST_F(Screenshot, AStunnedHeroWearsItsMarkReadableWhicheverWayItFaces) {
  Start({.mode = "normal", .engineSeed = 7});
  Unit* hero = gc().player;
  Vec3 at = hero->node()->WorldPosition();
  // A strip 200 wide and 50 high, from 125 to 175 above the hero's position, where the mark is
  // expected.
  Average before = Region(at.x - 100, at.y + 175, at.x + 100, at.y + 125);
  hero->node()->localScale.x = -1.0f;  // facing left: the mark must not read backwards
  // Runs the stun display directly, without playing out a blow that would change the rest of the
  // board.
  hero->stunUnit->StartCoroutine(hero->stunUnit->CoToggleStun(hero, true));
  Settle();
  Draw();
  Save("stunned-hero");
  Average marked = Region(at.x - 100, at.y + 175, at.x + 100, at.y + 125);
  EXPECT_GT(marked.Distance(before), 60) << "a dark plate with the word over the hero";
}

TEST_F(Screenshot, ADestroyedShieldIsSaidOverTheBoardAndOnTheDashButton) {
  Start({.mode = "normal", .engineSeed = 7});
  UIController& ui = *game.scene().ui;
  // Both readings are taken with the shield already gone, so that shieldLost is what separates
  // them at the button.
  gc().player->hasShield = false;
  ui.ToggleDashButton(true);
  ui.UpdateButtonUI();
  Draw();
  // Only the lower part of the button, from 10 to 50 below its centre, so the label above does not
  // dilute the reading.
  Vec3 button = ui.dashButton->WorldPosition();
  Average plain = Region(button.x - 120, button.y - 10, button.x + 120, button.y - 50);
  ui.shieldLost = true;
  // The flag alone is only data; this call brings it to the button.
  ui.UpdateButtonUI();
  gc().CreateFloater(UIController::Text("board.shieldBroken"), GameController::UnitPosition(4, 4));
  game.engine().RunFrames(30);
  Draw();
  Save("shield-destroyed");
  Average noted = Region(button.x - 120, button.y - 10, button.x + 120, button.y - 50);
  EXPECT_GT(noted.Distance(plain), 15) << "the note under the dash label shows";
}

// After a win, Share's note stands on the results panel in dark words on a light plate, where
// the board's floater came out dark on the dark table.
TEST_F(Screenshot, ShareSaysCopiedOnTheWinningResults) {
  Start({.mode = "normal", .engineSeed = 7, .depth = 10});
  // Starts the winning end directly, so no moves have to be played.
  gc().StartCoroutine(gc().CoGameEnd(true));
  auto shown = [this] { return gc().gameAnchor->Find("ResultMenu") != nullptr; };
  ASSERT_TRUE(game.engine().RunUntil(shown, 600));
  game.engine().RunFrames(120);  // the panel slides in
  auto* menu = gc().gameAnchor->Find("ResultMenu")->GetComponent<ResultMenuController>();
  ASSERT_TRUE(menu->won);
  // Read only after the slide, because the note moves with the panel and this point is used for
  // both readings.
  const Vec3 at = menu->shareNote->WorldPosition();
  auto noteArea = [&] { return Region(at.x - 300, at.y + 25, at.x + 300, at.y - 25); };
  Draw();
  const Average before = noteArea();
  // Goes through the input path like a player's tap, so the button must also be reachable and not
  // merely work when called.
  ASSERT_TRUE(BoardInput(*game.engine().sceneRoot, game.scene()).TapNode(*menu->shareButton.node));
  game.engine().RunFrames(20);
  Draw();
  Save("share-after-win");
  const Average after = noteArea();
  // These are sums of three channels, at most 765: under 300 is a mean below 100 a channel, and
  // over 500 a mean above 166. The gap between the limits keeps a slight change from passing.
  EXPECT_LT(before.r + before.g + before.b, 300) << "the table's dark foot";
  EXPECT_GT(after.r + after.g + after.b, 500) << "the note's light plate over it";
}

}  // namespace
}  // namespace sh
