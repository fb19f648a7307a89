/*
 * Fills a finished grid with the hero and then the enemies, taking units from the engine's pool
 * and fitting them with components for their kind. The hero goes first because the enemy tiles are
 * chosen from what it can see. Each enemy gets its AI before its behaviours, is then placed on a
 * free tile and added to the controller's unit list. Most choices are random draws whose order
 * matters, above all in the daily, where the tile comes from the seeded generator. The exit's
 * routine starts once the enemies stand.
 */
#include "world/SpawnController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/AnimationController.h"
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/MoveUnit.h"
#include "board/OdyseeData.h"
#include "board/StunUnit.h"
#include "board/Tile.h"
#include "enemies/AI.h"
#include "enemies/Behaviors.h"
#include "platform/engine/Engine.h"
#include "player/HookUnit.h"
#include "player/Player.h"
#include "player/PushUnit.h"
#include "player/TooltipController.h"
#include "player/UIController.h"
#include "world/LevelController.h"

namespace sh {

namespace {
using Kind = Unit::UnitType;
using Ability = Unit::AbilityType;

constexpr int kMimicFlyChance = 24;  // a draw of 0..100 at or below this makes a mimic fly

// The AI component must already be on the node: it is looked up here once and kept in the
// behaviour.
template <class B>
void AddBehavior(Unit* unit, GameController* gc) {
  auto* b = unit->node()->AddComponent<B>();
  b->unit = unit;
  b->gc = gc;
  b->ai = unit->node()->GetComponent<AI>();
}

// Null for the kinds without a clip, which the caller skips. The switch has no default, so a
// compiler that warns about unhandled enumerators can point at a newly added kind.
const char* ClipFor(Kind kind) {
  switch (kind) {
    case Kind::player:
      return "player";
    case Kind::enemyMelee:
      return "meleeAnim";
    case Kind::enemyArcher:
      return "rangedAnim";
    case Kind::enemyRam:
      return "pushAnim";
    case Kind::enemyBomb:
      return "bombAnim";
    case Kind::enemyFlying:
      return "flyingAnim";
    case Kind::enemyHook:
      return "hookAnim";
    case Kind::enemyBlocker:
      return "blockerAnim";
    case Kind::enemyMimic:
      return "mimicAnimation";
    case Kind::enemyLeaper:
      return "leaperAnim";
    case Kind::enemyWaller:
      return "wallerAnim";
    case Kind::enemyObstructor:
      return "obstructorAnim";
    case Kind::shield:
    case Kind::bomb:
    case Kind::barell:
      break;
  }
  return nullptr;
}

// Scale and colour are set outright, so the look does not depend on what a pooled unit carries
// over.
void ShowSprite(Unit* unit, std::string_view name) {
  unit->sprite->spriteName = std::string(name);
  unit->sprite->node()->localScale = Vec2{1.0f, 1.0f};
  unit->sprite->color = Color::White();
}

// Links tile and unit both ways and draws the ID, so a node name built from the ID has to come
// after this call. The position is passed separately because the hero starts away from its tile's
// spot.
void Place(Unit* unit, Tile* tile, Vec3 position, GameController* gc) {
  unit->node()->localPosition = position;
  tile->unit = unit;
  unit->ID = gc->GetID();
  unit->x = tile->x;
  unit->y = tile->y;
}

AnimationController* AddAnimationController(Unit* unit) {
  auto* anim = unit->node()->AddComponent<AnimationController>();
  anim->unit = unit;
  unit->animationController = anim;
  return anim;
}
}  // namespace

// SpawnEnemies indexes this with a literal 10, both for the cycle and for the odyssey's draw;
// change those along with the size. Mimics are not listed, as they come only from the daily.
const std::array<Unit::UnitType, 10> SpawnController::roster{
    Kind::enemyMelee,      Kind::enemyArcher, Kind::enemyBomb,   Kind::enemyRam,
    Kind::enemyHook,       Kind::enemyWaller, Kind::enemyFlying, Kind::enemyBlocker,
    Kind::enemyObstructor, Kind::enemyLeaper};

void SpawnController::AddUnitComponents(Unit* unit, GameController* gc) {
  Node* n = unit->node();
  auto* move = n->AddComponent<MoveUnit>();
  move->unit = unit;
  move->GC = gc;
  unit->moveUnit = move;
  unit->stunUnit = n->AddComponent<StunUnit>();
  auto* push = n->AddComponent<PushUnit>();
  push->unit = unit;
  push->GC = gc;
  unit->pushUnit = push;
  auto* hook = n->AddComponent<HookUnit>();
  hook->unit = unit;
  hook->GC = gc;
  unit->hookUnit = hook;
}

// For enemies, isEnemy and the AI component must be set beforehand: the behaviours look up the AI,
// and the tooltip at the end depends on the flag. The hero passes through here too.
void SpawnController::SetupEnemyKind(Unit* unit, Unit::UnitType kind, GameController* gc) {
  unit->unitType = kind;
  ShowSprite(unit, Name(kind));
  switch (kind) {
    case Kind::player: {
      auto* hero = unit->node()->AddComponent<Player>();
      hero->unit = unit;
      hero->GC = gc;
      unit->hasShield = true;
      break;
    }
    case Kind::enemyMelee:
      AddBehavior<StabBehavior>(unit, gc);
      break;
    case Kind::enemyArcher:
      AddBehavior<ShootBehavior>(unit, gc);
      break;
    case Kind::enemyRam:
      AddBehavior<RamBehavior>(unit, gc);
      break;
    case Kind::enemyBomb:
      AddBehavior<ThrowBombBehavior>(unit, gc);
      unit->canThrowBomb = true;
      break;
    case Kind::enemyFlying:
      AddBehavior<TeleportBehavior>(unit, gc);
      unit->isFlying = true;
      unit->canFly = true;
      break;
    case Kind::enemyHook:
      AddBehavior<HookBehavior>(unit, gc);
      break;
    case Kind::enemyBlocker:
      // Attacks just like the melee enemy; canBlock is what sets it apart.
      AddBehavior<StabBehavior>(unit, gc);
      unit->canBlock = true;
      break;
    case Kind::enemyLeaper:
      AddBehavior<PushBehavior>(unit, gc);
      break;
    case Kind::enemyObstructor:
      AddBehavior<ObstructorBehavior>(unit, gc);
      break;
    case Kind::enemyMimic:   // its abilities bring their own components
    case Kind::enemyWaller:  // walls the hero in and attacks never
    case Kind::shield:
    case Kind::bomb:
    case Kind::barell:
      break;
  }
  if (const char* clip = ClipFor(kind)) unit->AttachClip(clip);
  // A tap on an enemy tells what it does.
  if (unit->isEnemy && !unit->node()->GetComponent<TooltipController>())
    unit->node()->AddComponent<TooltipController>()->unit = unit;
}

// Adds to what the unit already has, so a mimic calls it once per ability after SetupEnemyKind.
// The list must have been cleared first, since this only appends.
void SpawnController::AddAbility(Unit* unit, Unit::AbilityType ability, GameController* gc) {
  switch (ability) {
    case Ability::meele:
      AddBehavior<StabBehavior>(unit, gc);
      break;
    case Ability::ranged:
      AddBehavior<ShootBehavior>(unit, gc);
      break;
    case Ability::push:
      AddBehavior<RamBehavior>(unit, gc);
      break;
    case Ability::hook:
      AddBehavior<HookBehavior>(unit, gc);
      break;
    // Unlike the flying kind, a mimic does not start flying through this ability; a separate draw
    // decides that.
    case Ability::teleport:
      AddBehavior<TeleportBehavior>(unit, gc);
      break;
    case Ability::bomb:
      AddBehavior<ThrowBombBehavior>(unit, gc);
      unit->canThrowBomb = true;
      break;
    case Ability::shield:
      unit->canBlock = true;
      break;
  }
  unit->abilityTypes.push_back(ability);
}

Unit::UnitType SpawnController::KindForAbility(Unit::AbilityType ability) {
  switch (ability) {
    case Ability::meele:
      return Kind::enemyMelee;
    case Ability::ranged:
      return Kind::enemyArcher;
    case Ability::push:
      return Kind::enemyRam;
    case Ability::hook:
      return Kind::enemyHook;
    case Ability::teleport:
      return Kind::enemyFlying;
    case Ability::bomb:
      return Kind::enemyBomb;
    case Ability::shield:
      break;
  }
  return Kind::enemyMimic;
}

Unit* SpawnController::TakeUnit() {
  Node* n = Engine::Instance().pool.Spawn("Unit", GC->unitAnchor);
  return n->GetComponent<Unit>();
}

void SpawnController::Spawn() { SpawnPlayer(); }

// The grid has to be filled before this runs. It ends by calling SpawnEnemies, so one call
// populates the whole board.
void SpawnController::SpawnPlayer() {
  GameController* gc = GC;
  // The draw below is an index into this list, so the scan order decides which tile a given number
  // means.
  std::vector<Tile*> floors;
  for (int y = 0; y < GameController::gridHeight; ++y)
    for (int x = 0; x < GameController::gridWidth; ++x)
      if (Tile* t = gc->grid[x][y]; t && t->type == Tile::Type::floor) floors.push_back(t);

  Unit* hero = TakeUnit();
  AddUnitComponents(hero, gc);
  AddAnimationController(hero);
  SetupEnemyKind(hero, Kind::player, gc);

  Tile* tile = nullptr;
  // The lesson needs a known start, so it takes a fixed cell and makes no draw.
  if (gc->IsMode("tutorial")) {
    tile = gc->grid[1][1];
  } else {
    int index = gc->DrawRange(0, static_cast<int>(floors.size()));
    tile = floors[static_cast<size_t>(index)];
  }

  // Only the node is shifted by the drop height; the unit's x and y and the tile's link already
  // name the landing cell.
  Vec3 at = GameController::UnitPosition(tile->x, tile->y);
  at.y += static_cast<float>(LevelController::kEntryDropHeight);
  Place(hero, tile, at, gc);
  hero->node()->name = "Player / " + std::to_string(hero->ID);
  gc->player = hero;
  hero->SetDrawOrder(tile->sprite->sortingOrder + 2);
  if (hero->SWF) hero->SWF->color = Color::White();
  gc->units.push_back(hero);

  // Must come last: the enemy tiles depend on gc->player and on the hero's tile being taken.
  SpawnEnemies();
}

// Follows the same steps as the loop in SpawnEnemies but adds no abilities. The tile should be
// free, because Place overwrites its unit link.
Unit* SpawnController::SpawnEnemy(Unit::UnitType kind, Tile* tile) {
  GameController* gc = GC;
  Unit* unit = TakeUnit();
  AddUnitComponents(unit, gc);
  unit->isEnemy = true;
  auto* ai = unit->node()->AddComponent<AI>();
  ai->unit = unit;
  ai->gc = gc;
  unit->abilityTypes.clear();
  SetupEnemyKind(unit, kind, gc);
  AnimationController* anim = AddAnimationController(unit);
  // The frame only staggers the idle clips, so it comes from the engine's generator directly and
  // not through DrawRange.
  anim->PlayEnemy(AnimationController::EnemyAnimation::idle,
                  Engine::Instance().random.Range(0, 20));
  Place(unit, tile, GameController::UnitPosition(tile->x, tile->y), gc);
  unit->canThink = true;
  unit->SetDrawOrder(tile->sprite->sortingOrder + 2);
  unit->node()->name = std::string(Name(kind)) + " / " + std::to_string(unit->ID);
  gc->units.push_back(unit);
  return unit;
}

// Collects the free floor first, then strikes out the cells on the four straight lines from the
// hero. Without a hero the whole free floor is returned.
std::vector<Tile*> SpawnController::GetEnemyCandidateTiles() const {
  GameController* gc = GC;
  std::vector<Tile*> candidates;
  for (int y = 0; y < GameController::gridHeight; ++y)
    for (int x = 0; x < GameController::gridWidth; ++x)
      if (Tile* t = gc->grid[x][y]; t && t->type == Tile::Type::floor && !t->unit)
        candidates.push_back(t);

  const Tile* start = gc->player ? gc->GetTile(gc->player) : nullptr;
  if (!start) return candidates;
  // No enemy may start with a free shot at the hero; lava does not block the view.
  constexpr int kDx[] = {1, -1, 0, 0};
  constexpr int kDy[] = {0, 0, 1, -1};
  for (int d = 0; d < 4; ++d) {
    // The walk has no step limit and ends at a wall or where TileAt gives null. With the hero at
    // (1,1) and a wall at (4,1), the walk to the right removes (2,1) and (3,1), while (5,1) stays.
    // Erasing a cell that is not in the list, such as lava, changes nothing.
    for (int step = 1;; ++step) {
      Tile* t = gc->TileAt(start->x + kDx[d] * step, start->y + kDy[d] * step);
      if (!t || t->type == Tile::Type::wall) break;
      std::erase(candidates, t);
    }
  }
  return candidates;
}

// For each enemy the draws run in a fixed order: kind, abilities, flight, idle frame, tile.
// Reordering or adding a seeded draw would change the daily board that a given seed produces.
void SpawnController::SpawnEnemies() {
  using EA = AnimationController::EnemyAnimation;
  GameController* gc = GC;
  Engine& engine = Engine::Instance();
  const std::string mode = gc->Mode();
  std::vector<Tile*> candidates = GetEnemyCandidateTiles();

  // Depth 1 asks for 4 enemies, the first four of the roster. Depth 8 asks for 11, so the last one
  // wraps round to melee.
  int n = gc->depth + 3;
  if (mode == "tutorial") {
    n = 0;  // the lesson brings its own enemies
  } else if (mode == "odysee") {
    // Upper bounds are exclusive: 7 to 19 enemies and 1 to 3 hearts. The goal stays at least 4
    // below the count, so 7 enemies give a goal of 1 to 3.
    n = gc->DrawRange(7, 20);
    OdyseeData day;
    day.day = engine.prefs.GetInt("odyseeLevel", 0);
    day.health = gc->DrawRange(1, 4);
    day.goal = gc->DrawRange(1, n - 3);
    gc->odyseeData = day;
    // Set before the UI update so that the display can pick up the day's health.
    gc->playerHealth = day.health;
    if (gc->uiController) gc->uiController->UpdateUI();
  }

  // Stops early when the free tiles run out, which also keeps the tile draw below from getting an
  // empty range.
  for (int j = 0; j < n && !candidates.empty(); ++j) {
    Unit* unit = TakeUnit();
    Kind kind = roster[static_cast<size_t>(j % 10)];
    // Every daily enemy starts out as a mimic, and the draws below may turn it into a plain kind.
    if (mode == "daily") {
      kind = Kind::enemyMimic;
    } else if (mode == "odysee") {
      int position = gc->DrawRange(0, 10);
      kind = roster[static_cast<size_t>(position)];
    }

    AddUnitComponents(unit, gc);
    unit->isEnemy = true;
    auto* ai = unit->node()->AddComponent<AI>();
    ai->unit = unit;
    ai->gc = gc;

    // A daily mimic is drawn in full before it is built, in the seeded order.
    std::vector<Ability> abilities;
    bool flies = false;
    if (kind == Kind::enemyMimic) {
      // Gives 1 or 2, the number of abilities.
      int c = gc->DrawRange(1, 3);
      if (c == 1) {
        constexpr Ability kOne[] = {Ability::meele, Ability::ranged, Ability::push,
                                    Ability::hook,  Ability::bomb,   Ability::teleport};
        // A single ability makes an ordinary enemy: pick 2 is push, so the kind becomes enemyRam.
        // Shield is left out of the table because it has no kind of its own.
        int pick = gc->DrawRange(0, 6);
        kind = KindForAbility(kOne[pick]);
      } else {
        std::vector<Ability> choices{Ability::meele, Ability::ranged, Ability::push,
                                     Ability::hook,  Ability::bomb,   Ability::teleport,
                                     Ability::shield};
        int first = gc->DrawRange(0, 7);
        abilities.push_back(choices[static_cast<size_t>(first)]);
        // Removing the first choice keeps the two abilities distinct and leaves six for the next
        // draw. If first is 1 (ranged), a second draw of 1 now means push.
        choices.erase(choices.begin() + first);
        int second = gc->DrawRange(0, 6);
        abilities.push_back(choices[static_cast<size_t>(second)]);
        int fly = gc->DrawRange(0, 101);
        // 0 to 24 out of 0 to 100 is 25 draws in 101, just under a quarter.
        flies = fly <= kMimicFlyChance;
      }
    }

    // Cleared before the abilities are added, so nothing from the unit's earlier use stays in the
    // list.
    unit->abilityTypes.clear();
    SetupEnemyKind(unit, kind, gc);
    for (Ability a : abilities) AddAbility(unit, a, gc);
    if (flies) {
      unit->isFlying = true;
      unit->canFly = true;
    }

    AnimationController* anim = AddAnimationController(unit);
    // Runs after both abilities are listed. Single-ability enemies changed their kind above and
    // skip it.
    if (kind == Kind::enemyMimic) anim->SetupMimicAbility();
    int frame = engine.random.Range(0, 20);
    anim->PlayEnemy(EA::idle, frame);

    int d = 0;
    // The daily takes the tile from its seeded generator; other modes, or a daily without one, use
    // the engine's.
    if (mode == "daily" && gc->seededRand)
      d = gc->seededRand->Next(0, static_cast<int>(candidates.size()));
    else
      d = engine.random.Range(0, static_cast<int>(candidates.size()));
    Tile* tile = candidates[static_cast<size_t>(d)];

    Place(unit, tile, GameController::UnitPosition(tile->x, tile->y), gc);
    unit->canThink = true;
    unit->SetDrawOrder(tile->sprite->sortingOrder + 2);
    unit->node()->name = std::string(Name(kind)) + " / " + std::to_string(unit->ID);
    gc->units.push_back(unit);
    // A used tile leaves the list, so no two enemies share one and the next draw's range shrinks
    // by one.
    candidates.erase(candidates.begin() + d);
  }

  // Runs on the level controller, and in the lesson too, where no enemies were placed.
  if (LevelController* level = gc->levelController) level->StartCoroutine(level->CoSpawnExit());
}

}  // namespace sh
