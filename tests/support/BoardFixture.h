#pragma once
// A board scene for the world tests: an engine, the game scene with its
// controllers, the mode preference and the run's generator. Build() lays out
// a board exactly as a new run does; the Put* helpers build a small board by
// hand when a test needs one particular arrangement.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/GameController.h"
#include "board/LayerManager.h"
#include "board/RuneTile.h"
#include "board/SpikeWall.h"
#include "board/SubtractiveRandom.h"
#include "board/Tile.h"
#include "board/Unit.h"
#include "platform/engine/Engine.h"
#include "world/GameScene.h"
#include "world/LevelController.h"
#include "world/SpawnController.h"

namespace sh::test {

struct BoardOptions {
  std::string mode = "normal";
  int32_t seed = 1;  // the run's generator in "daily" and "odysee"
  int depth = 1;
  int maxDepth = 10;
  uint64_t engineSeed = 1;  // the unseeded source; seeded boards must not depend on it
  int odyseeDay = 1;
};

inline EngineConfig EngineConfigFor(const BoardOptions& o) {
  EngineConfig config;
  config.randomSeed = o.engineSeed;
  return config;
}

class Board {
 public:
  explicit Board(BoardOptions options = {})
      : options_(std::move(options)), engine(EngineConfigFor(options_)) {
    engine.prefs.SetString("gameMode", options_.mode);
    engine.prefs.SetInt("odyseeLevel", options_.odyseeDay);
    scene = BuildGameScene(engine);
    gc = scene.gc;
    gc->depth = options_.depth;
    gc->maxDepth = options_.maxDepth;
    if (options_.mode == "daily" || options_.mode == "odysee")
      gc->seededRand.emplace(options_.seed);
  }
  ~Board() { DestroyGameScene(engine, scene); }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  // Lays out the grid and places the units; the exit routine is then under way.
  void Build() { scene.level->StartCoroutine(scene.level->CoSetup()); }

  void RunSeconds(double seconds) {
    engine.RunFrames(static_cast<int>(seconds / Scheduler::kFrameStep) + 1);
  }

  Tile* At(int x, int y) const { return gc->grid[x][y]; }

  std::vector<Unit*> Enemies() const {
    std::vector<Unit*> out;
    for (Unit* u : gc->units)
      if (u->isEnemy) out.push_back(u);
    return out;
  }

  // --- boards built by hand ---

  Tile* PutTile(int x, int y, Tile::Type type) {
    if (Tile* old = gc->grid[x][y]) engine.pool.Despawn(old->node());
    Node* n = engine.pool.Spawn("Tile", gc->tileAnchor);
    n->localPosition = GameController::TilePosition(x, y);
    Tile* t = n->GetComponent<Tile>();
    t->x = x;
    t->y = y;
    t->ID = gc->GetID();
    t->type = type;
    t->sprite->spriteName = type == Tile::Type::wall ? "tileWall" : "tileFloor0";
    if (type == Tile::Type::lava) t->MakeLava(true);
    gc->grid[x][y] = t;
    return t;
  }

  void FillFloor() {
    for (int y = 0; y < GameController::gridHeight; ++y)
      for (int x = 0; x < GameController::gridWidth; ++x) PutTile(x, y, Tile::Type::floor);
  }

  // Spikes in the order top, bottom, left, right.
  SpikeWall* PutSpikeWall(int x, int y, std::array<bool, 4> faces, bool hook = false) {
    Tile* t = PutTile(x, y, Tile::Type::wall);
    t->isHookWall = hook;
    t->sprite->spriteName = hook ? "tileWallGold" : "tileWall";
    t->spikeSpriteBottom->node()->localPosition = Vec3{0.0f, hook ? -33.0f : -9.0f, 0.0f};
    auto* spikes = t->node()->AddComponent<SpikeWall>();
    spikes->tile = t;
    spikes->hasSpikesTop = faces[0];
    spikes->hasSpikesBottom = faces[1];
    spikes->hasSpikesLeft = faces[2];
    spikes->hasSpikesRight = faces[3];
    t->isSpikeWall = faces[0] || faces[1] || faces[2] || faces[3];
    t->node()->name =
        (hook ? "Spike Wall Hook " : "Spike Wall ") + std::to_string(x) + "/" + std::to_string(y);
    return spikes;
  }

  RuneTile* PutRune(int x, int y) {
    Tile* t = PutTile(x, y, Tile::Type::floor);
    auto* rune = t->node()->AddComponent<RuneTile>();
    rune->tile = t;
    t->hasRune = true;
    return rune;
  }

  // A bare unit standing on (x, y), linked both ways.
  Unit* PutUnit(int x, int y, Unit::UnitType type) {
    Unit* u = engine.pool.Spawn("Unit", gc->unitAnchor)->GetComponent<Unit>();
    u->unitType = type;
    u->x = x;
    u->y = y;
    u->node()->localPosition = GameController::UnitPosition(x, y);
    gc->grid[x][y]->unit = u;
    gc->units.push_back(u);
    if (type == Unit::UnitType::player) gc->player = u;
    return u;
  }

 private:
  BoardOptions options_;

 public:
  Engine engine;
  GameScene scene;
  GameController* gc = nullptr;
};

// --- what a seeded board must look like, replayed from the generator alone ---

// Cell code a built cell came from (spike walls keep their component when they lose every spike).
inline int CellCode(const Tile* t) {
  if (t->type == Tile::Type::lava) return LevelController::kLava;
  if (t->type == Tile::Type::wall)
    return t->node()->GetComponent<SpikeWall>() ? LevelController::kSpikeWall
                                                : LevelController::kWall;
  return t->node()->GetComponent<RuneTile>() ? LevelController::kRune : LevelController::kFloor;
}

struct ExpectedCell {
  int code = 0;
  bool hook = false;
  std::array<bool, 4> faces{};  // drawn spikes: top, bottom, left, right
  Tile::RuneDir rune = Tile::RuneDir::up;
};

struct ExpectedLayout {
  std::array<int, 4> templates{};
  std::array<std::array<ExpectedCell, 10>, 10> cells{};  // [x][y]
};

// The layout draws, in the order the seeded modes promise: per quadrant the
// template, then per cell in row order the wall, spike and rune draws.
inline ExpectedLayout ReplayLayout(SubtractiveRandom& r) {
  ExpectedLayout out;
  const auto& parts = LevelController::LevelParts();
  std::vector<int> left{0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (int q = 0; q < 4; ++q) {
    int k = r.Next(0, static_cast<int>(left.size()));
    int index = left[static_cast<size_t>(k)];
    left.erase(left.begin() + k);
    out.templates[static_cast<size_t>(q)] = index;
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 5; ++col) {
        ExpectedCell& cell = out.cells[static_cast<size_t>((q % 2) * 5 + col)]
                                      [static_cast<size_t>((q / 2) * 5 + row)];
        cell.code =
            parts[static_cast<size_t>(index)][static_cast<size_t>(row)][static_cast<size_t>(col)];
        if (cell.code == LevelController::kWall) {
          int c = r.Next(0, 101);
          cell.hook = c <= 49;
        } else if (cell.code == LevelController::kSpikeWall) {
          int count = r.Next(1, 5);
          std::vector<int> faces{0, 1, 2, 3};
          for (int i = 0; i < count; ++i) {
            int f = r.Next(0, static_cast<int>(faces.size()));
            cell.faces[static_cast<size_t>(faces[static_cast<size_t>(f)])] = true;
            faces.erase(faces.begin() + f);
          }
          int c = r.Next(0, 101);
          cell.hook = c <= 49 && count < 4;
        } else if (cell.code == LevelController::kRune) {
          int dir = r.Next(0, 4);
          cell.rune = static_cast<Tile::RuneDir>(dir);
        }
      }
    }
  }
  return out;
}

// Floor cells (runes included) in row order: where the hero may start.
inline std::vector<Tile*> FloorCells(const GameController& gc) {
  std::vector<Tile*> out;
  for (int y = 0; y < GameController::gridHeight; ++y)
    for (int x = 0; x < GameController::gridWidth; ++x)
      if (gc.grid[x][y]->type == Tile::Type::floor) out.push_back(gc.grid[x][y]);
  return out;
}

// Everything about a board that its seed alone must decide.
struct SeededSnapshot {
  std::vector<int> cells;  // per cell: code, hook, spikes, rune direction
  std::pair<int, int> hero{-1, -1};
  std::vector<int> kinds;                // enemy kinds in placement order
  std::vector<std::pair<int, int>> at;   // enemy cells in placement order
  std::vector<std::vector<int>> skills;  // enemy abilities
  std::array<int, 3> odysee{};           // count, hearts, goal
  bool operator==(const SeededSnapshot&) const = default;
};

inline SeededSnapshot Snapshot(const Board& b) {
  SeededSnapshot s;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const Tile* t = b.At(x, y);
      s.cells.push_back(CellCode(t));
      s.cells.push_back(t->isHookWall);
      if (const auto* w = t->node()->GetComponent<SpikeWall>())
        s.cells.push_back(w->hasSpikesTop * 8 + w->hasSpikesBottom * 4 + w->hasSpikesLeft * 2 +
                          w->hasSpikesRight);
      s.cells.push_back(t->hasRune ? static_cast<int>(t->runeDir) : -1);
    }
  }
  if (b.gc->player) s.hero = {b.gc->player->x, b.gc->player->y};
  for (Unit* u : b.Enemies()) {
    s.kinds.push_back(static_cast<int>(u->unitType));
    s.at.emplace_back(u->x, u->y);
    std::vector<int> skills;
    for (auto a : u->abilityTypes) skills.push_back(static_cast<int>(a));
    skills.push_back(u->canFly);
    s.skills.push_back(skills);
  }
  if (b.gc->odyseeData)
    s.odysee = {static_cast<int>(b.Enemies().size()), b.gc->odyseeData->health,
                b.gc->odyseeData->goal};
  return s;
}

}  // namespace sh::test
