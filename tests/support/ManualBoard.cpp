/*
 * Sets up an engine and the game scene, then fills the grid with tiles from the drawn rows instead
 * of a generated level. The placing methods share NewUnit, which ties a unit to its cell and to
 * the unit list, and then add the components its role needs. A test places the hero before
 * StartTurns, since the turn checks read the board's player. The destructor checks those ties once
 * more before it takes the scene down.
 */
#include "support/ManualBoard.h"

#include "board/AnimationController.h"
#include "board/EnumNames.h"
#include "enemies/AI.h"
#include "player/Player.h"
#include "world/SpawnController.h"

namespace sh::test {

ManualBoard::ManualBoard(const std::vector<std::string>& rows, std::string mode)
    : engine_(std::make_unique<Engine>()) {
  // Stored before the scene is built, so whatever reads the mode during the build sees the test's
  // choice.
  engine_->prefs.SetString("gameMode", mode);
  scene_ = BuildGameScene(*engine_);
  GameController& board = gc();
  board.depth = 1;
  board.maxDepth = 10;
  for (int y = 0; y < GameController::gridHeight; ++y)
    for (int x = 0; x < GameController::gridWidth; ++x) {
      // Drawings are indexed row first, the grid column first: the third character of the top row
      // lands in grid[2][0]. Short rows are filled up with floor, and anything beyond the grid is
      // ignored.
      char code = y < static_cast<int>(rows.size()) && x < static_cast<int>(rows[y].size())
                      ? rows[y][x]
                      : '.';
      Node* n = engine_->pool.Spawn("Tile", board.tileAnchor);
      n->localPosition = GameController::TilePosition(x, y);
      Tile* t = n->GetComponent<Tile>();
      t->x = x;
      t->y = y;
      t->ID = board.GetID();
      t->type = code == '#' || code == 'G' ? Tile::Type::wall : Tile::Type::floor;
      t->isHookWall = code == 'G';
      t->MoveTileToLayer(5);
      if (code == '~') t->MakeLava(true);
      board.grid[x][y] = t;
    }
}

ManualBoard::~ManualBoard() {
  // Whatever a test did, the board it leaves must still be consistent.
  if (scene_.gc && scene_.gc->player) ExpectBoardInvariant(*scene_.gc);
  // The scene goes first because its nodes live in the engine's pool.
  DestroyGameScene(*engine_, scene_);
  engine_.reset();
}

namespace {
// Links the unit both ways, by its own x and y and by the cell's pointer. The cell must be in
// bounds and free: a unit already there would lose its cell and fail ExpectBoardInvariant.
Unit* NewUnit(Engine& engine, GameController& gc, Unit::UnitType kind, int x, int y) {
  Node* n = engine.pool.Spawn("Unit", gc.unitAnchor);
  Unit* u = n->GetComponent<Unit>();
  u->unitType = kind;
  u->x = x;
  u->y = y;
  u->ID = gc.GetID();
  n->localPosition = GameController::UnitPosition(x, y);
  gc.grid[x][y]->unit = u;
  gc.units.push_back(u);
  return u;
}
}  // namespace

Unit* ManualBoard::PlaceHero(int x, int y) {
  GameController& board = gc();
  Unit* u = NewUnit(*engine_, board, Unit::UnitType::player, x, y);
  u->node()->name = "Player / " + std::to_string(u->ID);
  SpawnController::AddUnitComponents(u, &board);
  auto* player = u->node()->AddComponent<Player>();
  player->unit = u;
  player->GC = &board;
  u->AttachClip("player");
  u->animationController = u->node()->AddComponent<AnimationController>();
  u->animationController->unit = u;
  u->hasShield = true;
  board.player = u;
  return u;
}

Unit* ManualBoard::PlaceEnemy(Unit::UnitType kind, int x, int y) {
  GameController& board = gc();
  Unit* u = NewUnit(*engine_, board, kind, x, y);
  u->node()->name = std::string(Name(kind)) + " / " + std::to_string(u->ID);
  SpawnController::AddUnitComponents(u, &board);
  u->isEnemy = true;
  u->canThink = true;
  auto* ai = u->node()->AddComponent<AI>();
  ai->unit = u;
  ai->gc = &board;
  // Runs last, so what it sets for the kind wins over the values given above.
  SpawnController::SetupEnemyKind(u, kind, &board);
  return u;
}

Unit* ManualBoard::PlacePiece(Unit::UnitType kind, int x, int y) {
  GameController& board = gc();
  Unit* u = NewUnit(*engine_, board, kind, x, y);
  u->node()->name = std::string(Name(kind)) + " / " + std::to_string(u->ID);
  SpawnController::AddUnitComponents(u, &board);
  // A shield or bomb does not block its cell. A barrel skips this branch and keeps its obstacle
  // setting, losing only the ability to be stunned.
  if (kind == Unit::UnitType::shield || kind == Unit::UnitType::bomb) {
    u->canBeStunned = false;
    u->isObstacle = false;
  }
  if (kind == Unit::UnitType::barell) u->canBeStunned = false;
  return u;
}

// A busy hero is the sign that the turn is open: the turn lasts until the flag is cleared, which
// is what EndHeroTurn does.
bool ManualBoard::IsHeroTurn() {
  GameController& board = gc();
  return board.player && board.isPlayerTurn && board.canTap && board.player->isBusy();
}

bool ManualBoard::StartTurns() {
  GameController& board = gc();
  board.NextTurnCoroutine = board.StartCoroutine(board.CoNextTurn());
  return RunToHeroTurn();
}

bool ManualBoard::RunToHeroTurn(int maxFrames) {
  auto ready = [this] { return IsHeroTurn(); };
  return engine_->RunUntil(ready, maxFrames);
}

// Checks the links from both sides. If a unit moves from 2/3 to 3/3 and the old cell is not
// cleared, the first loop passes, but the second finds cell 2/3 holding a unit whose x is 3.
void ExpectBoardInvariant(GameController& gc) {
  for (const Unit* u : gc.units) {
    if (u->isDead) continue;
    // ASSERT leaves the function here, because the next line would index the grid with these
    // coordinates.
    ASSERT_TRUE(GameController::InBounds(u->x, u->y)) << u->node()->name;
    EXPECT_EQ(gc.grid[u->x][u->y]->unit, u) << u->node()->name << " is not on its cell";
  }
  for (int x = 0; x < GameController::gridWidth; ++x)
    for (int y = 0; y < GameController::gridHeight; ++y) {
      const Unit* u = gc.grid[x][y]->unit;
      if (!u) continue;
      // A dead hero stays on its cell until the board is torn down.
      EXPECT_TRUE(!u->isDead || u == gc.player)
          << "cell " << x << "/" << y << " points at a dead unit";
      EXPECT_EQ(u->x, x);
      EXPECT_EQ(u->y, y);
    }
}

}  // namespace sh::test
