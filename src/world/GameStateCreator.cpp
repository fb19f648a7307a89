/*
 * Rebuilds a board from a saved record and starts its next turn. The record is checked before the
 * old board is torn down, so a refused one leaves the play as it was. The rebuild then goes over
 * the cells in passes: tiles first, then cracks and the exit, then the hero, enemies and pieces,
 * and bombs last. The order matters because each pass reads what an earlier one placed: the exit
 * looks at its neighbour, units take their draw order from their tile, and bombs look up their
 * thrower.
 */
#include "world/GameStateCreator.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "board/AnimationController.h"
#include "board/Bomb.h"
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/RuneTile.h"
#include "board/SpikeWall.h"
#include "board/StunUnit.h"
#include "board/Tile.h"
#include "enemies/AI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/UIController.h"
#include "world/GameStateCheck.h"
#include "world/KeptTiles.h"
#include "world/LevelController.h"
#include "world/SaveStateManager.h"
#include "world/SpawnController.h"

namespace sh {

namespace {
using Kind = Unit::UnitType;
using EA = AnimationController::EnemyAnimation;
using PA = AnimationController::PlayerAnimation;

// Floor and lava cells share this layer, while a wall adds its row to it: a wall at y 3 goes to
// layer 8.
constexpr int kBaseLayer = 5;
constexpr Vec3 kSpikeBottom{0.0f, -9.0f, 0.0f};
constexpr Vec3 kSpikeBottomOnHookWall{0.0f, -33.0f, 0.0f};

// Composed on the stack and written only when it differs: a look-ahead restores a hundred
// cells at a time, most of them under the very name they had.
void Rename(Tile* tile, std::string_view prefix) {
  char name[64];  // the longest prefix, two ints of at most 11 characters and the slash
  // A prefix of 40 gives at most 40 + 11 + 1 + 11 = 63 characters, which fits the buffer. Longer
  // ones take the slower path through std::string.
  if (prefix.size() > 40) {
    tile->node()->name =
        std::string(prefix) + std::to_string(tile->x) + "/" + std::to_string(tile->y);
    return;
  }
  char* end = std::copy(prefix.begin(), prefix.end(), name);
  // Eleven characters hold every 32-bit int, "-2147483648" included, so these conversions cannot
  // run out of room.
  end = std::to_chars(end, end + 11, tile->x).ptr;
  *end++ = '/';
  end = std::to_chars(end, end + 11, tile->y).ptr;
  const std::string_view composed(name, static_cast<size_t>(end - name));
  if (tile->node()->name != composed) tile->node()->name.assign(composed);
}

// One of the five variants, from the engine's random as the level builder draws it.
std::string DigitSprite(const char* name) {
  int digit = Engine::Instance().random.Range(0, 5);
  return name + std::to_string(digit);
}

// A missing tile counts as no wall.
bool IsWall(const GameController& gc, int x, int y) {
  const Tile* t = gc.TileAt(x, y);
  return t && t->type == Tile::Type::wall;
}

// The four side flags go both to the SpikeWall component and to the tile's sprites, so the spikes
// that show match the ones the component holds.
void MakeSpikeWall(Tile* tile, const TileData& d) {
  tile->isSpikeWall = true;
  auto* spikes = tile->node()->AddComponent<SpikeWall>();
  spikes->tile = tile;
  spikes->hasSpikesLeft = d.hasSpikesLeft;
  spikes->hasSpikesRight = d.hasSpikesRight;
  spikes->hasSpikesBottom = d.hasSpikesBottom;
  spikes->hasSpikesTop = d.hasSpikesTop;
  tile->spikeSpriteLeft->enabled = d.hasSpikesLeft;
  tile->spikeSpriteRight->enabled = d.hasSpikesRight;
  tile->spikeSpriteBottom->enabled = d.hasSpikesBottom;
  tile->spikeSpriteTop->enabled = d.hasSpikesTop;
  // The gold wall stands taller, so its bottom spikes hang lower.
  tile->spikeSpriteBottom->node()->localPosition =
      d.isHookWall ? kSpikeBottomOnHookWall : kSpikeBottom;
  spikes->setupDone = true;
}

// One cell as the level builder makes it, with the saved id and kind.
Tile* PlaceCell(GameController& gc, const TileData& d, KeptTiles* kept) {
  Engine& engine = Engine::Instance();
  const bool last = gc.IsLastDepth();
  // A kept tile is used when there is one for the cell. Without `kept`, or when Place gives null,
  // the tile comes from the pool.
  Node* n = kept ? kept->Place(d.x, d.y, gc.tileAnchor) : nullptr;
  if (!n) n = engine.pool.Spawn("Tile", gc.tileAnchor);
  n->localPosition = GameController::TilePosition(d.x, d.y);
  Tile* tile = n->GetComponent<Tile>();
  // The saved coordinates index the grid directly, with no range test here. They must have passed
  // CheckGameState.
  gc.grid[d.x][d.y] = tile;
  tile->ID = d.ID;
  tile->x = d.x;
  tile->y = d.y;
  switch (static_cast<Tile::Type>(d.tileType)) {
    case Tile::Type::lava:
      tile->MoveTileToLayer(kBaseLayer);
      tile->MakeLava(true);
      Rename(tile, "Lava ");
      break;
    case Tile::Type::wall:
      tile->type = Tile::Type::wall;
      tile->sprite->spriteName = Tile::Gilded("tileWall", last);
      tile->MoveTileToLayer(d.y + kBaseLayer);
      if (d.isHookWall) {
        tile->isHookWall = true;
        tile->sprite->spriteName = Tile::Gilded("tileWallGold", last);
      }
      if (d.isSpikeWall) MakeSpikeWall(tile, d);
      Rename(tile, d.isSpikeWall ? (d.isHookWall ? "Spike Wall Hook " : "Spike Wall ")
                                 : (d.isHookWall ? "Hook Wall " : "Wall "));
      break;
    case Tile::Type::floor:
    // An exit is laid as plain floor here. MarkExit turns it into the exit later, going by the
    // cell's isExit flag and not by this kind.
    case Tile::Type::exit: {
      tile->type = Tile::Type::floor;
      tile->sprite->spriteName = last ? "tileFloor_Gold" : DigitSprite("tileFloor");
      tile->MoveTileToLayer(kBaseLayer);
      Rename(tile, d.hasRune ? "Floor Rune " : "Floor ");
      if (d.hasRune) {
        auto* rune = tile->node()->AddComponent<RuneTile>();
        rune->tile = tile;
        // The engine's draw, not the run's: a restore must not shift the seeded sequence.
        rune->Setup(true);
        // Set after Setup, so the saved direction has the last word over anything Setup chose.
        rune->SetRuneDirection(static_cast<Tile::RuneDir>(d.runeDir));
      }
      break;
    }
  }
  return tile;
}

// Runs after all cells are placed, since the look of the exit depends on its left neighbour. The
// exit always comes back locked. On the last depth a chest is placed on it instead of an exit
// sprite being chosen.
void MarkExit(GameController& gc, Tile* tile) {
  tile->isExit = true;
  tile->isExitLocked = true;
  if (tile->type != Tile::Type::floor) return;  // cracked into lava: it keeps the lava's look
  Rename(tile, "Exit ");
  if (gc.IsLastDepth()) {
    if (gc.levelController) gc.levelController->PlaceChest(tile);
  } else {
    // An exit at x 3 looks at the cell at x 2. At x 0 there is no neighbour to ask, and the exit
    // takes the shadowed sprite as if a wall stood there.
    const bool shadow = tile->x == 0 || IsWall(gc, tile->x - 1, tile->y);
    tile->sprite->spriteName = shadow ? "tileExitShadow" : "tileExit";
  }
}

// The part common to every kind of unit: a pooled object with its components, saved id and place,
// entered on its tile. Listing it in `units` or `bombsAdded` is left to the Restore function that
// follows.
Unit* TakeUnit(GameController& gc, Tile* tile, const TileData& d) {
  Unit* u = Engine::Instance().pool.Spawn("Unit", gc.unitAnchor)->GetComponent<Unit>();
  SpawnController::AddUnitComponents(u, &gc);
  u->unitType = static_cast<Kind>(d.unitType);
  u->ID = d.unitID;
  u->x = d.x;
  u->y = d.y;
  u->node()->localPosition = GameController::UnitPosition(d.x, d.y);
  tile->unit = u;
  return u;
}

// Links unit and controller both ways, so this must run before anything reads
// u->animationController.
AnimationController* AddAnimationController(Unit* u) {
  auto* anim = u->node()->AddComponent<AnimationController>();
  anim->unit = u;
  u->animationController = anim;
  return anim;
}

void ShowSprite(Unit* u, const char* name) {
  u->sprite->spriteName = name;
  u->sprite->color = Color::White();
}

void RestoreHero(GameController& gc, Unit* u, Tile* tile, bool hasShield) {
  AnimationController* anim = AddAnimationController(u);
  SpawnController::SetupEnemyKind(u, Kind::player, &gc);
  u->hasShield = hasShield;
  u->node()->name = "Player / " + std::to_string(u->ID);
  // Units draw two above their tile, so the tile's own order must be final by now. PlaceCell has
  // already moved it to its layer.
  u->SetDrawOrder(tile->sprite->sortingOrder + 2);
  std::vector<AnimationClip*> clips;
  u->node()->GetComponentsInChildren(clips);
  for (AnimationClip* clip : clips) clip->color = Color::White();
  gc.player = u;
  gc.units.push_back(u);
  // Without a shield the hero has the dash instead, so its button is switched on.
  if (!hasShield && gc.uiController) {
    gc.uiController->ToggleDashButton(true);
    gc.uiController->UpdateButtonUI();
  }
  anim->PlayPlayer(PA::idle);
}

void RestoreEnemy(GameController& gc, Unit* u, Tile* tile, const TileData& d) {
  const Kind kind = u->unitType;
  u->isEnemy = true;
  auto* ai = u->node()->AddComponent<AI>();
  ai->unit = u;
  ai->gc = &gc;
  // A saved board keeps no ability list: a mimic comes back with none.
  u->abilityTypes.clear();
  SpawnController::SetupEnemyKind(u, kind, &gc);
  AnimationController* anim = AddAnimationController(u);
  // Needs the animation controller, so it waits until that has been added.
  if (kind == Kind::enemyMimic) anim->SetupMimicAbility();
  // Each enemy starts its idle animation at a random frame, 0 to 19, so that a group does not move
  // in step. The draw comes from the engine's random and not from the run's seeded one.
  int frame = Engine::Instance().random.Range(0, 20);
  anim->PlayEnemy(EA::idle, frame);
  u->canThink = true;
  u->SetDrawOrder(tile->sprite->sortingOrder + 2);
  u->node()->name = std::string(Name(kind)) + " / " + std::to_string(u->ID);
  gc.units.push_back(u);
  if (d.unitIsStunned && u->stunUnit) {
    u->stunUnit->StartCoroutine(u->stunUnit->CoToggleStun(u, true));
    // Written after the routine is started, so the saved count replaces any value set during the
    // start.
    u->stunUnit->stunTimer = d.stunTimer;
  }
}

// The caller passes only shields and barrels, so everything that is not a shield is treated as a
// barrel. The barrel blocks its cell; the shield does not.
void RestorePiece(GameController& gc, Unit* u, Tile* tile) {
  if (u->unitType == Kind::shield) {
    ShowSprite(u, "shield");
    u->canBeStunned = false;
    u->isObstacle = false;
    u->isFlying = false;
    u->node()->name = "shield / " + std::to_string(u->ID);
  } else {
    ShowSprite(u, "barell");
    u->canBeStunned = false;
    u->isObstacle = true;
    u->node()->name = "Barell / " + std::to_string(u->ID);
  }
  u->SetDrawOrder(tile->sprite->sortingOrder + 2);
  gc.units.push_back(u);
}

// The thrower is whoever stands on the recorded cell now, if that is a living enemy with no
// other bomb out; otherwise the bomb ticks and blows with no thrower to hand the throw back to.
void RestoreBomb(GameController& gc, Unit* u, Tile* tile, const TileData& d) {
  Engine& engine = Engine::Instance();
  // A bomb with one tick left shows its second sprite; any other count shows the first.
  ShowSprite(u, d.bombUnitTimer == 1 ? "bomb1" : "bomb0");
  u->bombBurnParticle = engine.pool.Spawn("bombBurnParticle", u->node());
  // The flame draws one above the bomb, which itself is two above the tile.
  if (auto* fx = u->bombBurnParticle->GetComponent<ParticleEffect>())
    fx->sortingOrder = tile->sprite->sortingOrder + 3;
  u->canBeStunned = false;
  u->isObstacle = false;
  u->node()->name = "Bomb / " + std::to_string(u->ID);
  u->SetDrawOrder(tile->sprite->sortingOrder + 2);
  auto* fuse = u->node()->AddComponent<Bomb>();
  fuse->unit = u;
  fuse->gc = &gc;
  fuse->bombTimer = d.bombUnitTimer;
  Tile* from = gc.TileAt(d.bombThrownByX, d.bombThrownByY);
  Unit* thrower = from ? from->unit : nullptr;
  // Testing bombThrown keeps one enemy from owning two bombs: if two records name cell 3/4, the
  // first bomb restored gets the enemy there and the second goes without.
  if (thrower && thrower->isEnemy && !thrower->isDead && !thrower->bombThrown) {
    fuse->thrownByUnit = thrower;
    // Bomb and thrower point at each other, and the thrower may not throw again while this bomb is
    // out.
    thrower->bombThrown = u;
    thrower->canThrowBomb = false;
  } else {
    Log::Warning("{0}: no thrower on {1}/{2}", u->node()->name, d.bombThrownByX, d.bombThrownByY);
  }
  // Bombs are listed here and not in `units`, so code that walks `units` does not meet them.
  gc.bombsAdded.push_back(u);
}

// Empty means no tile in the grid and both lists bare. A single leftover tile is enough to have
// the board torn down before the rebuild.
bool BoardIsEmpty(const GameController& gc) {
  for (const auto& column : gc.grid)
    for (const Tile* t : column)
      if (t) return false;
  return gc.units.empty() && gc.bombsAdded.empty();
}

void CopyCounters(GameController& gc, const GameData& d) {
  gc.playerHealth = d.playerHealth;
  gc.depth = d.depth;
  gc.maxDepth = d.maxDepth;
  gc.chainedKills = d.chainedKills;
  gc.killChain = d.killChain;
  gc.maxChainedKill = d.maxChainedKill;
  gc.canLeapStun = d.canLeapStun;
  gc.ID = d.ID;
  gc.hasRetried = d.hasRetried;
  gc.retryJson = d.retryJson;
  gc.odyseeData = OdyseeData{.day = d.odyseeDay, .health = d.odyseeHealth, .goal = d.odyseeGoal};
  // The seed comes from the stored preference and not from the record, and the generator is built
  // anew in every mode.
  gc.seededRand.emplace(Engine::Instance().prefs.GetInt("odyseeLevel", 0));
  // The state of the turn is reset, not restored: the board comes back between turns, and
  // CoNextTurn opens the next one.
  gc.isPlayerTurn = false;
  gc.gameEnd = false;
  gc.stunCounter = 0;
  gc.playerWasStunnedOnLastTurn = false;
  if (gc.uiController) {
    // A hero without a shield and no shield on the board lost it before the save.
    const bool shieldOnBoard = std::any_of(gc.units.begin(), gc.units.end(), [](const Unit* u) {
      return u->unitType == Unit::UnitType::shield && !u->isDead;
    });
    gc.uiController->shieldLost = gc.player && !gc.player->hasShield && !shieldOnBoard;
    gc.uiController->UpdateUI();
    gc.uiController->UpdateButtonUI();
  }
}
}  // namespace

// Reads the text into a local record, so a text that fails to load has touched nothing. The record
// still goes through the full check in the overload below, because `checked` is left false.
bool GameStateCreator::CreateGameState(const std::string& json) {
  // Decided now: `json` may be the board's own retryJson, which the restore overwrites.
  const bool isRetry = json != "empty";
  GameState state;
  std::string error;
  if (!SaveStateManager::Instance().LoadGameState(json, state, error)) {
    Log::Error("Saved board cannot be restored: {0}", error);
    return false;
  }
  return CreateGameState(state, isRetry);
}

bool GameStateCreator::CreateGameState(const GameState& state, bool isRetry, bool checked,
                                       KeptTiles* kept) {
  // The wired controller comes first; the global one serves a creator that was never wired.
  GameController* gc = GC ? GC : GameController::Instance;
  if (!gc) {
    Log::Error("Saved board cannot be restored without a board scene");
    return false;
  }
  std::string error;
  if (!checked && !CheckGameState(state, error)) {
    Log::Error("Saved board cannot be restored: {0}", error);
    return false;
  }
  // Only now that the record is known to be whole does the old board go.
  if (!BoardIsEmpty(*gc)) {
    // The waiting turn is stopped before the teardown, or it could go on with tiles and units that
    // are gone.
    gc->StopCoroutine(gc->NextTurnCoroutine);
    gc->TearDownBoard();
  }

  CopyCounters(*gc, *state.gameData);
  // From here the record is dereferenced and used as an index without further tests. A caller that
  // passes `checked` without having run the check breaks this.
  const std::vector<TileData>& cells = *state.tiles;
  for (const TileData& d : cells) PlaceCell(*gc, d, kept);
  // Only after the last cell is it known which kept tiles found no place, so the rest is handed
  // back here.
  if (kept) kept->ReturnRest(gc->tileAnchor);
  if (gc->levelController) gc->levelController->UpdateVisuals();

  Tile* exit = nullptr;
  for (const TileData& d : cells) {
    Tile* tile = gc->grid[d.x][d.y];
    // Cracking comes before MarkExit, which reads the tile's type to decide whether the exit may
    // still change its look.
    if (d.isCracked) tile->Crack();
    if (d.isExit) {
      MarkExit(*gc, tile);
      exit = tile;
    }
  }
  // Stays null when no cell is marked as exit, which also clears the link to the old board's tile.
  if (gc->levelController) gc->levelController->exit = exit;

  for (const TileData& d : cells) {
    // Bombs are left for the next loop. A bomb's thrower may stand on a cell later in the list,
    // and it would not be found if the bomb were restored first.
    if (!d.hasUnit || static_cast<Kind>(d.unitType) == Kind::bomb) continue;
    Tile* tile = gc->grid[d.x][d.y];
    Unit* u = TakeUnit(*gc, tile, d);
    if (u->unitType == Kind::player)
      RestoreHero(*gc, u, tile, state.playerData->hasShield);
    else if (u->unitType == Kind::shield || u->unitType == Kind::barell)
      RestorePiece(*gc, u, tile);
    else
      RestoreEnemy(*gc, u, tile, d);
  }
  for (const TileData& d : cells) {
    if (!d.hasUnit || static_cast<Kind>(d.unitType) != Kind::bomb) continue;
    Tile* tile = gc->grid[d.x][d.y];
    RestoreBomb(*gc, TakeUnit(*gc, tile, d), tile, d);
  }

  // Set after CopyCounters, which writes the saved flag: a retry counts as used even if the record
  // says otherwise.
  if (isRetry) gc->hasRetried = true;
  Log::Info("Saved board restored: depth {0}", gc->depth);
  // The handle is kept so that a later restore can stop this turn before taking the board down.
  gc->NextTurnCoroutine = gc->StartCoroutine(gc->CoNextTurn());
  return true;
}

}  // namespace sh
