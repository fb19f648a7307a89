/*
 * Lays out a ten by ten board in the controller's grid, dresses it, and brings the hero in.
 * CoSetup fills the cells from templates, then trims the spikes, sets sprites and sorting orders,
 * and has the player spawned, in that order, because each step reads what the one before left in
 * the grid. CoSpawnExit comes afterwards: it needs the hero to measure from and the finished
 * sorting orders to stack a chest on. It then plays the entry leap and hands over to the turn loop
 * or the tutorial. Both routines suspend, so the board is only complete once they have run to
 * their end.
 */
#include "world/LevelController.h"

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "board/AnimationController.h"
#include "board/GameController.h"
#include "board/LayerManager.h"
#include "board/RuneTile.h"
#include "board/SpikeWall.h"
#include "board/Tile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/TutorialController.h"
#include "player/UIController.h"
#include "world/OdyseeMenuController.h"
#include "world/SpawnController.h"

namespace sh {

namespace {
constexpr int kBaseLayer = 5;
constexpr int kHookChance = 49;  // a draw of 0..100 at or below this makes a hook wall
constexpr Vec3 kSpikeBottom{0.0f, -9.0f, 0.0f};
constexpr Vec3 kSpikeBottomOnHookWall{0.0f, -33.0f, 0.0f};
constexpr float kWallCapY = 111.0f;
constexpr float kChestRise = 90.0f;
constexpr float kEntryLeapLanding = 100.0f;

std::string CellName(const char* prefix, int x, int y) {
  return prefix + std::to_string(x) + "/" + std::to_string(y);
}

void Rename(Tile* tile, const char* prefix) {
  tile->node()->name = CellName(prefix, tile->x, tile->y);
}

// Picks a look only, from the engine's random; draws that decide the layout go through the game
// controller's DrawRange instead. Keep the two apart when adding a draw.
std::string DigitSprite(const char* name) {
  int digit = Engine::Instance().random.Range(0, 5);
  return name + std::to_string(digit);
}

void SetEffectOrder(Node* effect, int order) {
  if (!effect) return;
  if (auto* fx = effect->GetComponent<ParticleEffect>()) fx->sortingOrder = order;
  if (auto* s = effect->GetComponent<SpriteRenderer>()) s->sortingOrder = order;
}
}  // namespace

// Built once and shared. CoSetup picks templates by position, so reordering the list makes the
// same draw give a different board. A template reads as the board looks: the first inner list is
// its top row.
const std::vector<LevelController::Template>& LevelController::LevelParts() {
  static const std::vector<Template> parts{
      {{{0, 0, 0, 2, 0}, {2, 0, 0, 0, 0}, {0, 0, 3, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 4, 0}}},
      {{{0, 0, 2, 1, 0}, {0, 0, 4, 0, 0}, {0, 0, 0, 0, 0}, {0, 3, 0, 0, 0}, {0, 0, 0, 2, 0}}},
      {{{0, 0, 0, 1, 0}, {2, 0, 0, 0, 0}, {0, 4, 0, 0, 2}, {0, 2, 0, 0, 0}, {0, 0, 0, 3, 0}}},
      {{{0, 0, 0, 1, 0}, {0, 2, 2, 0, 0}, {0, 4, 0, 0, 2}, {0, 3, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {{{1, 3, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 2, 4, 0, 2}, {0, 3, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {{{0, 1, 0, 3, 0}, {0, 0, 0, 2, 0}, {0, 0, 0, 0, 0}, {0, 4, 0, 0, 0}, {0, 0, 2, 2, 0}}},
      {{{0, 3, 0, 0, 0}, {0, 0, 0, 2, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 4, 0}, {0, 0, 0, 2, 0}}},
      {{{1, 0, 0, 0, 0}, {0, 0, 3, 0, 0}, {0, 3, 2, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}},
      {{{0, 0, 0, 0, 0}, {0, 0, 0, 3, 0}, {0, 4, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}},
  };
  return parts;
}

// Callers ask about cells one step off the board, such as y - 1 in row 0, so this relies on TileAt
// taking those. A null answer counts as no wall.
bool LevelController::IsWall(int x, int y) const {
  Tile* t = GC->TileAt(x, y);
  return t && t->type == Tile::Type::wall;
}

// Writes straight over the grid slot without returning a tile already there, so the grid must have
// been emptied before a board is built.
Tile* LevelController::PlaceTile(int x, int y) {
  Node* n = Engine::Instance().pool.Spawn("Tile", GC->tileAnchor);
  n->localPosition = GameController::TilePosition(x, y);
  Tile* tile = n->GetComponent<Tile>();
  GC->grid[x][y] = tile;
  tile->ID = GC->GetID();
  tile->x = x;
  tile->y = y;
  return tile;
}

// On the last depth the gold sprite has no variants, so no digit is drawn.
void LevelController::MakeFloor(Tile* tile, const char* prefix) {
  tile->type = Tile::Type::floor;
  tile->sprite->spriteName = GC->IsLastDepth() ? "tileFloor_Gold" : DigitSprite("tileFloor");
  tile->MoveTileToLayer(kBaseLayer);
  Rename(tile, prefix);
}

void LevelController::MakeWall(Tile* tile, const char* prefix) {
  tile->type = Tile::Type::wall;
  tile->sprite->spriteName = Tile::Gilded("tileWall", GC->IsLastDepth());
  tile->MoveTileToLayer(tile->y + kBaseLayer);
  Rename(tile, prefix);
}

// Goes on top of MakeWall, which has already set the type and layer; only the flag, sprite and
// name change here.
void LevelController::MakeHookWall(Tile* tile, const char* prefix) {
  tile->isHookWall = true;
  tile->sprite->spriteName = Tile::Gilded("tileWallGold", GC->IsLastDepth());
  Rename(tile, prefix);
}

Routine LevelController::CoSetup() {
  GameController* gc = GC;
  const bool tutorial = gc->IsMode("tutorial");
  const std::vector<Template>& parts = levelParts.empty() ? LevelParts() : levelParts;
  std::vector<int> levelIndexes(parts.size());
  std::iota(levelIndexes.begin(), levelIndexes.end(), 0);

  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    Template part{};
    if (tutorial) {
      part = TutorialController::levelParts[static_cast<size_t>(quadrant)];
    } else {
      // Draws without repeats: with nine templates a first draw of 2 takes template 2 and removes
      // it, so a second draw of 2 takes template 3. A custom levelParts therefore needs at least
      // four entries, or a later quadrant would draw from an empty list.
      int k = gc->DrawRange(0, static_cast<int>(levelIndexes.size()));
      part = parts[static_cast<size_t>(levelIndexes[static_cast<size_t>(k)])];
      levelIndexes.erase(levelIndexes.begin() + k);
    }
    // Quadrants run left to right, then down: 0 starts at (0, 0), 1 at (5, 0), 2 at (0, 5) and 3
    // at (5, 5).
    const int startX = (quadrant % 2) * 5;
    const int startY = (quadrant / 2) * 5;
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 5; ++column) {
        Tile* tile = PlaceTile(startX + column, startY + row);
        switch (part[static_cast<size_t>(row)][static_cast<size_t>(column)]) {
          case kWall: {
            MakeWall(tile, "Wall ");
            // This break leaves the switch before the hook draw, so plain walls of the tutorial
            // are never hook walls.
            if (tutorial) break;
            // The draw runs from 0 to 100, and 0 to 49 make a hook wall: 50 of 101 values, just
            // under half. The order of these draws is part of the layout, since an added or
            // skipped one shifts what later cells get.
            int c = gc->DrawRange(0, 101);
            if (c <= kHookChance) MakeHookWall(tile, "Hook Wall ");
            break;
          }
          case kLava:
            tile->MoveTileToLayer(kBaseLayer);
            tile->MakeLava(true);
            Rename(tile, "Lava ");
            break;
          case kSpikeWall: {
            MakeWall(tile, "Spike Wall ");
            SpikeWall* spikes = tile->node()->AddComponent<SpikeWall>();
            spikes->tile = tile;
            spikes->Setup();
            auto setUp = [spikes] { return spikes->setupDone; };
            // Building pauses here until the component reports itself ready. The bottom spikes are
            // positioned only after that, and the next cell's draws wait as well, so the draw
            // order stays that of the cells.
            co_await WaitUntil(setUp);
            tile->spikeSpriteBottom->node()->localPosition = kSpikeBottom;
            int c = gc->DrawRange(0, 101);
            if (c <= kHookChance) {
              MakeHookWall(tile, "Spike Wall Hook ");
              // The gold wall stands taller, so its bottom spikes hang lower.
              tile->spikeSpriteBottom->node()->localPosition = kSpikeBottomOnHookWall;
            }
            break;
          }
          case kRune: {
            MakeFloor(tile, "Floor Rune ");
            RuneTile* rune = tile->node()->AddComponent<RuneTile>();
            rune->tile = tile;
            rune->Setup(false);
            auto setUp = [rune] { return rune->setupDone; };
            co_await WaitUntil(setUp);
            break;
          }
          case kFloor:
          default:
            MakeFloor(tile, "Floor ");
            break;
        }
      }
    }
  }

  // Each grid slot is filled by now, so the two tiles need no null check. Cell (6, 7) is column 1,
  // row 2 of quadrant 3, and cell (2, 3) is column 2, row 3 of quadrant 0; changing the tutorial
  // templates means checking these coordinates. It comes before SettleSpikeWalls, which trims
  // whatever sides the lesson's wall has by then.
  if (tutorial) {
    // The lesson needs a rune that sends units down and a wall spiked towards the hero.
    if (auto* rune = gc->grid[6][7]->node()->GetComponent<RuneTile>())
      rune->SetRuneDirection(Tile::RuneDir::down);
    if (auto* spikes = gc->grid[2][3]->node()->GetComponent<SpikeWall>())
      spikes->UpdateSpikeForTutorial();
  }

  // Needs the whole board, since a wall's lower and right neighbours are placed after it.
  SettleSpikeWalls();
  UpdateVisuals();
  if (spawnController) spawnController->SpawnPlayer();
}

// The four-sided test must come before the trimming below it. A wall spiked all round with a wall
// above it is first made plain and then loses its top spikes; in the other order it would have
// three sides left and keep its hook.
void LevelController::SettleSpikeWalls() {
  const bool last = GC->IsLastDepth();
  for (int y = 0; y < GameController::gridHeight; ++y) {
    for (int x = 0; x < GameController::gridWidth; ++x) {
      Tile* tile = GC->grid[x][y];
      if (!tile || tile->type != Tile::Type::wall) continue;
      auto* spikes = tile->node()->GetComponent<SpikeWall>();
      if (!spikes) continue;
      // Spiked on every side, the hook could never grab it: a plain spike wall in every respect.
      if (spikes->hasSpikesTop && spikes->hasSpikesBottom && spikes->hasSpikesLeft &&
          spikes->hasSpikesRight) {
        tile->isHookWall = false;
        tile->sprite->spriteName = Tile::Gilded("tileWall", last);
        Rename(tile, "Spike Wall ");
        tile->spikeSpriteBottom->node()->localPosition = kSpikeBottom;
      }
      // Row 0 is the top, so y - 1 looks up. Where two spike walls touch, each loses its own
      // facing side on its own visit: with walls at (3, 3) and (3, 4), the upper loses its bottom
      // spikes and the lower its top ones.
      if (IsWall(x, y - 1)) spikes->hasSpikesTop = false;
      if (IsWall(x, y + 1)) spikes->hasSpikesBottom = false;
      if (IsWall(x - 1, y)) spikes->hasSpikesLeft = false;
      if (IsWall(x + 1, y)) spikes->hasSpikesRight = false;
      spikes->UpdateSpikePositions();
    }
  }
}

// A series of passes over the grid whose order matters: sorting orders come before the caps that
// copy them, and the later sprite passes replace names given when the tiles were made. Running it
// again is possible, but floors beside a wall then draw new variants.
void LevelController::UpdateVisuals() {
  GameController* gc = GC;
  const bool last = gc->IsLastDepth();
  const int W = GameController::gridWidth;
  const int H = GameController::gridHeight;
  auto each = [&](auto&& visit) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (Tile* t = gc->grid[x][y]) visit(t, x, y);
  };

  const Color checker = last ? Color::Bytes(230, 230, 230) : Color::Bytes(251, 247, 241);
  each([&](Tile* t, int x, int y) {
    if (t->type == Tile::Type::floor && (x + y) % 2 == 1) {
      t->sprite->color = checker;
      t->restColor = checker;
    }
  });

  // Each row draws over the one above it; walls stand above their own row's floor.
  for (int y = 0; y < H; ++y) {
    // The base is read before the layer counter is moved on. With a highest layer of 20, this
    // row's floors get 25 and its walls 28; a wall's side and bottom spikes get 31, while its top
    // spikes get 27 and so show from behind it.
    int base = gc->layerManager->highestLayer;
    gc->layerManager->GetNextHighestSortingLayer();
    for (int x = 0; x < W; ++x) {
      Tile* t = gc->grid[x][y];
      if (!t) continue;
      int a = base + 5 + (t->type == Tile::Type::wall ? 3 : 0);
      t->sprite->sortingOrder = a;
      t->selectionSprite->sortingOrder = a + 1;
      t->previewSprite->sortingOrder = a + 1;
      t->dangerMarkSprite->sortingOrder = a + 1;
      t->runeSprite->sortingOrder = a + 1;
      t->spikeSpriteBottom->sortingOrder = a + 3;
      t->spikeSpriteLeft->sortingOrder = a + 3;
      t->spikeSpriteRight->sortingOrder = a + 3;
      t->spikeSpriteTop->sortingOrder = a - 1;
      if (t->type == Tile::Type::lava) {
        if (auto* light = t->lavaLight->GetComponent<SpriteRenderer>()) light->sortingOrder = a + 4;
        SetEffectOrder(t->lavaParticle, a + 3);
        if (t->swf) t->swf->sortingOrder = a;
      }
    }
  }

  each([&](Tile* t, int, int) {
    if (auto* spikes = t->node()->GetComponent<SpikeWall>()) spikes->UpdateSpikePositions();
  });

  PlaceWallCaps();

  each([&](Tile* t, int x, int y) {
    if (t->type != Tile::Type::wall) return;
    // Only a wall on the bottom row or with another wall below it shows its top; others keep the
    // front sprite from MakeWall or MakeHookWall. With walls at rows 3 and 4 of a column and floor
    // around them, row 3 gets the top end piece and row 4 keeps its front.
    if (y != H - 1 && !IsWall(x, y + 1)) return;
    const char* name = t->isHookWall ? "tileWallTopGold" : "tileWallTop";
    // The top row has a cap above it, so it never shows an end.
    if (y > 0 && !IsWall(x, y - 1)) name = t->isHookWall ? "tileWallTopEndGold" : "tileWallTopEnd";
    t->sprite->spriteName = Tile::Gilded(name, last);
  });

  each([&](Tile* t, int x, int y) {
    // Row 0 leaves early because the lookup below would otherwise index row -1.
    if (t->type != Tile::Type::lava || y == 0) return;
    Tile* above = gc->grid[x][y - 1];
    if (above && above->type == Tile::Type::lava) t->sprite->spriteName = "tileLavaTop";
  });

  each([&](Tile* t, int x, int y) {
    if (t->type != Tile::Type::floor) return;
    // The board's left edge counts as a wall, so column 0 always takes the wall-side floor.
    // CoSpawnExit applies the same rule to the exit's sprite.
    if (x != 0 && !IsWall(x - 1, y)) return;
    t->sprite->spriteName = last ? "tileFloorWall_Gold" : DigitSprite("tileFloorWall");
  });

  if (fakeWall) fakeWall->spriteName = Tile::Gilded("tileWall", last);
  const Color strip = last ? Color::Bytes(152, 187, 246) : Color::White();
  for (SpriteRenderer* s : {fakeWallTop, fakeWallLeft, fakeWallRight, fakeWallBottom})
    if (s) s->color = strip;
  if (dust) dust->startColor = last ? Color::Bytes(227, 8, 31) : Color::Bytes(225, 178, 121);
}

// Caps live only in extraWalls, not in the grid, so IsWall and the passes over the board never
// meet them. Each sorts one below the wall it sits on, which is why the row orders must be set
// first.
void LevelController::PlaceWallCaps() {
  GameController* gc = GC;
  Engine& engine = Engine::Instance();
  // Dressing a board twice must not stack a second row of caps.
  for (Tile* cap : gc->extraWalls) engine.pool.Despawn(cap->node());
  gc->extraWalls.clear();
  for (int x = 0; x < GameController::gridWidth; ++x) {
    Tile* top = gc->grid[x][0];
    if (!top || top->type != Tile::Type::wall) continue;
    Node* n = engine.pool.Spawn("Tile", gc->tileAnchor);
    n->localPosition = Vec3{static_cast<float>(GameController::gridXPos[x]), kWallCapY, 0.0f};
    n->name = "Extra Wall " + std::to_string(x) + "/0";
    Tile* cap = n->GetComponent<Tile>();
    cap->MoveTileToLayer(top->sprite->sortingOrder - 1);
    cap->sprite->spriteName = Tile::Gilded("tileWallTopEnd", gc->IsLastDepth());
    gc->extraWalls.push_back(cap);
  }
}

// Returns null without a hero or when no floor cell is free of runes and units.
Tile* LevelController::ChooseExitTile() const {
  const Unit* hero = GC->player;
  if (!hero) return nullptr;
  // The hero still hangs above its cell, so lower rows lie farther away.
  constexpr int64_t kHeightAbove =
      kEntryDropHeight + GameController::unitTileOffset - GameController::tileOffset;
  Tile* best = nullptr;
  int64_t bestDistance = -1;
  for (int y = 0; y < GameController::gridHeight; ++y) {
    for (int x = 0; x < GameController::gridWidth; ++x) {
      Tile* t = GC->grid[x][y];
      if (!t || t->type != Tile::Type::floor || t->hasRune || t->unit) continue;
      // Squared distance at 128 units a cell. Leaving out the two offsets, the hero's own row
      // counts 3000 squared; one row lower adds 784,384, more than six columns sideways (589,824)
      // but less than seven (802,816). Depth therefore usually outweighs width.
      const int64_t dx = 128 * static_cast<int64_t>(x - hero->x);
      const int64_t dy = kHeightAbove + 128 * static_cast<int64_t>(y - hero->y);
      const int64_t distance = dx * dx + dy * dy;
      // The strict comparison keeps the first of equally distant cells: the upper row, and within
      // a row the one further left.
      if (distance > bestDistance) {
        bestDistance = distance;
        best = t;
      }
    }
  }
  return best;
}

void LevelController::PlaceChest(Tile* exitTile) {
  GameController* gc = GC;
  Node* chest = Engine::Instance().pool.Spawn("chest", gc->unitAnchor);
  chest->localPosition =
      Vec3{static_cast<float>(GameController::gridXPos[exitTile->x]),
           static_cast<float>(GameController::gridYPos[exitTile->y]) + kChestRise, 0.0f};
  // The pooled chest may be one used before, so the sprite and glow are looked up and added only
  // when absent. In a mode not named below, the sprite keeps the name it already has.
  auto* sprite = chest->GetComponent<SpriteRenderer>();
  if (!sprite) sprite = chest->AddComponent<SpriteRenderer>();
  sprite->sortingOrder = exitTile->sprite->sortingOrder + 1;
  const std::string mode = gc->Mode();
  if (mode == "normal")
    sprite->spriteName = "tileExitFleece";
  else if (mode == "expert")
    sprite->spriteName = "tileExitApple";
  else if (mode == "daily")
    sprite->spriteName = "tileExitShield";
  Node* glow = chest->Find("chestParticle");
  if (!glow) {
    glow = chest->CreateChild("chestParticle");
    auto* fx = glow->AddComponent<ParticleEffect>();
    fx->effectName = "chestParticle";
    fx->looping = true;
  }
  SetEffectOrder(glow, sprite->sortingOrder + 1);
  gc->chest = chest;
}

Routine LevelController::CoSpawnExit() {
  using PA = AnimationController::PlayerAnimation;
  GameController* gc = GC;
  Engine& engine = Engine::Instance();

  // Must follow UpdateVisuals: the exit is still a floor tile, so a later floor pass would put an
  // ordinary floor sprite over an exit beside a wall.
  Tile* chosen = ChooseExitTile();
  if (chosen) {
    chosen->isExit = true;
    chosen->isExitLocked = true;
    Rename(chosen, "Exit ");
    if (gc->IsLastDepth()) {
      PlaceChest(chosen);
    } else {
      const bool shadow = chosen->x == 0 || IsWall(chosen->x - 1, chosen->y);
      chosen->sprite->spriteName = shadow ? "tileExitShadow" : "tileExit";
    }
  } else {
    Log::Error("No free floor cell left for the exit");
  }
  // May be null; the entry below goes ahead even so.
  exit = chosen;
  if (gc->uiController) gc->uiController->UpdateUI();
  gc->gameEnd = false;
  if (Unit* hero = gc->player) {
    std::vector<AnimationClip*> clips;
    hero->node()->GetComponentsInChildren(clips);
    for (AnimationClip* clip : clips) clip->color = Color::White();
  }
  co_await Wait(0.5);

  Unit* hero = gc->player;
  if (!hero) co_return;
  Node* heroNode = hero->node();
  // The hero hangs 3000 up: this line drops it 2900 at once, and the tween covers the last 100 in
  // a tenth of a second.
  heroNode->localPosition.y -= static_cast<float>(kEntryDropHeight) - kEntryLeapLanding;
  if (hero->animationController) hero->animationController->PlayPlayer(PA::leapDown);
  engine.audio().Play("jumpSwoosh");
  engine.tweens.MoveLocalY(heroNode, heroNode->localPosition.y - kEntryLeapLanding, 0.1f,
                           Ease::Linear);
  if (Tile* landing = gc->GetTile(hero)) {
    int order = gc->layerManager->GetNextHighestSortingLayer() + 25;
    gc->SpawnEffect("leapParticle", gc->tileAnchor, landing->node()->localPosition, order);
  }
  gc->Shake(10.0f, 0.5f);
  engine.audio().Play("jumpImpact");
  co_await Wait(0.3);

  // Read again because the player may have changed or gone during the wait; the routine then ends
  // without starting a turn.
  hero = gc->player;
  if (!hero) co_return;
  if (hero->animationController) hero->animationController->PlayPlayer(PA::idle);
  if (!gc->IsMode("tutorial")) {
    Log::Info("Co Next Turn From Level Controller");
    // Started on the game controller and not awaited, so this routine goes on to the menu below
    // while the turn runs.
    gc->NextTurnCoroutine = gc->StartCoroutine(gc->CoNextTurn());
  } else if (TutorialController* tutorial = gc->tutorialController) {
    tutorial->StartTutorial();
  }
  if (gc->IsMode("odysee")) {
    Node* panel = engine.pool.Spawn(OdyseeMenuPrafab, gc->gameAnchor);
    panel->localPosition = Vec3{0.0f, 2000.0f, -3.0f};
    auto* menu = panel->GetComponent<OdyseeMenuController>();
    if (!menu) menu = panel->AddComponent<OdyseeMenuController>();
    menu->GC = gc;
    menu->Display();
  }
}

}  // namespace sh
