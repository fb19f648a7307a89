// Targeting: which cells the chosen action reaches, and the landing tables
// the tap handlers read.
#include "player/InteractionController.h"

#include <algorithm>

#include "board/AnimationController.h"
#include "board/GameController.h"
#include "player/TutorialSteps.h"

namespace sh {

namespace {
using TT = Tile::Type;

int Sign(int v) { return (v > 0) - (v < 0); }

// The twelve cells two steps away, rows above and below first, then the columns.
constexpr int kLeapCells[12][2] = {{-1, -2}, {0, -2}, {1, -2}, {-1, 2},  {0, 2},  {1, 2},
                                   {2, -1},  {2, 0},  {2, 1},  {-2, -1}, {-2, 0}, {-2, 1}};

// Right, left, up, down.
constexpr int kHookDirs[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
}  // namespace

Tile* InteractionController::HeroTile() const {
  return GC && GC->player ? GC->GetTile(GC->player) : nullptr;
}

void InteractionController::Mark(Tile* tile) {
  tile->ToggleSelectionSprite(true, false, Tile::SelectionType::empty);
}

void InteractionController::ClearHighlights() {
  if (!GC) return;
  for (auto& column : GC->grid)
    for (Tile* tile : column)
      if (tile && tile->isHighlighted) tile->ToggleSelectionSprite(false, false, {});
}

void InteractionController::ToggleLeapPositions(bool active) {
  ClearHighlights();
  Tile* from = HeroTile();
  if (!active || !from) return;
  for (const auto& offset : kLeapCells) {
    Tile* t = GC->TileAt(from->x + offset[0], from->y + offset[1]);
    if (!t || t->type != TT::floor) continue;
    // Landing on the lying shield picks it up.
    if (t->unit && t->unit->unitType != Unit::UnitType::shield) continue;
    Mark(t);
  }
}

void InteractionController::ToggleBashPositions(bool /*isActive*/) {
  ClearHighlights();
  Tile* from = HeroTile();
  if (!from) return;
  std::vector<Tile*> line = GC->GetTilesInLineOfSight(from, {TT::wall, TT::lava}, {}, true, false);
  for (Tile* t : line) Mark(t);
  AddPushLandingTiles(line);
}

void InteractionController::ToggleThrowPositions(bool /*isActive*/) {
  ClearHighlights();
  Tile* from = HeroTile();
  if (!from) return;
  // The shield flies over lava.
  std::vector<Tile*> line = GC->GetTilesInLineOfSight(from, {TT::wall}, {}, true, false);
  // The lesson's throwing step must hit its wardog: a shield thrown into the void would leave a
  // hero who may neither hook nor bash it back, and a lesson with no way on.
  if (tutorial::Step(GC) == 29)
    std::erase_if(line, [](const Tile* t) { return !t->unit || !t->unit->isEnemy; });
  for (Tile* t : line) Mark(t);
  AddPushLandingTiles(line);
}

void InteractionController::ToggleDashPositions(bool /*isActive*/) {
  ClearHighlights();
  Tile* from = HeroTile();
  if (!from) return;
  // Units on the way do not end the line: the movement resolves the collision.
  std::vector<Tile*> line = GC->GetTilesInLineOfSight(from, {TT::wall, TT::lava}, {}, false, true);
  for (Tile* t : line) Mark(t);
}

void InteractionController::ToggleHookPositions(bool /*isActive*/) {
  ClearHighlights();
  hookTargetTiles.clear();
  Tile* from = HeroTile();
  if (!from) return;
  hookTargetTiles = GC->GetTilesInLineOfSightWithTarget(from, {TT::wall}, {});
  for (Tile* t : hookTargetTiles) Mark(t);
  AddHookLandingTiles();
  if (!hookTargetTiles.empty() && GC->player->animationController)
    GC->player->animationController->PlayPlayer(AnimationController::PlayerAnimation::hookActive);
}

void InteractionController::AddPushLandingTiles(const std::vector<Tile*>& lineTiles) {
  pushLandingTiles.clear();
  Tile* hero = HeroTile();
  if (!hero) return;
  for (Tile* t : lineTiles) {
    const Unit* u = t->unit;
    if (!u || u == GC->player) continue;
    if (u->unitType == Unit::UnitType::shield) continue;
    // A blocker facing the hero cannot be pushed.
    if (u->canBlock && !u->isStunned) continue;
    const int sx = Sign(t->x - hero->x);
    const int sy = Sign(t->y - hero->y);
    for (int step = 1;; ++step) {
      Tile* land = GC->TileAt(t->x + sx * step, t->y + sy * step);
      if (!land || land->type == TT::wall || land->unit) break;
      int power = GameController::GetTileDistance(hero, land) - 1;
      auto known = std::find_if(pushLandingTiles.begin(), pushLandingTiles.end(),
                                [land](const auto& e) { return e.first == land; });
      if (known == pushLandingTiles.end())
        pushLandingTiles.emplace_back(land, power);
      else
        known->second = power;
      Mark(land);
    }
  }
}

bool InteractionController::InHookTargets(const Tile* tile) const {
  return std::find(hookTargetTiles.begin(), hookTargetTiles.end(), tile) != hookTargetTiles.end();
}

void InteractionController::AddHookLandingTiles() {
  hookLandingTiles.clear();
  Tile* hero = HeroTile();
  if (!hero) return;
  auto entered = [this](const Tile* t) {
    return std::any_of(hookLandingTiles.begin(), hookLandingTiles.end(),
                       [t](const auto& e) { return e.first == t; });
  };
  for (const auto& dir : kHookDirs) {
    const int dx = dir[0];
    const int dy = dir[1];
    Tile* end = nullptr;
    int endDistance = 0;
    for (Tile* t : hookTargetTiles) {
      if (Sign(t->x - hero->x) != dx || Sign(t->y - hero->y) != dy) continue;
      int d = GameController::GetTileDistance(hero, t);
      if (d > endDistance) {
        end = t;
        endDistance = d;
      }
    }
    // Only a unit that can be dragged gives landing cells.
    if (!end || !end->unit || end->isHookWall) continue;
    if (end->unit->unitType == Unit::UnitType::enemyWaller || end->unit->canBlock) continue;

    for (int j = 1; j < endDistance; ++j) {
      Tile* t = GC->TileAt(hero->x + dx * j, hero->y + dy * j);
      if (t && !entered(t)) hookLandingTiles.emplace_back(t, HookLanding{end, endDistance - j});
    }
    // Behind the hero the pulled unit passes him and slides on, lava included.
    int power = endDistance + 1;
    for (int step = 1;; ++step, ++power) {
      Tile* t = GC->TileAt(hero->x - dx * step, hero->y - dy * step);
      if (!t || t->type == TT::wall || t->unit || InHookTargets(t)) break;
      if (entered(t)) continue;
      hookLandingTiles.emplace_back(t, HookLanding{end, power});
      Mark(t);
    }
  }
}

std::optional<int> InteractionController::PushLandingPower(const Tile* tile) const {
  for (const auto& [t, power] : pushLandingTiles)
    if (t == tile) return power;
  return std::nullopt;
}

std::optional<InteractionController::HookLanding> InteractionController::HookLandingAt(
    const Tile* tile) const {
  for (const auto& [t, landing] : hookLandingTiles)
    if (t == tile) return landing;
  return std::nullopt;
}

}  // namespace sh
