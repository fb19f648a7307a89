#pragma once
// The one controller of a board: the grid, the units in play, the run's
// counters, the geometry queries and the turn loop.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardEvent.h"
#include "board/LayerManager.h"
#include "board/OdyseeData.h"
#include "board/SubtractiveRandom.h"
#include "board/Tile.h"
#include "board/Unit.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"

namespace sh {

class LevelController;
class InteractionController;
class UIController;
class TutorialController;
class GameStateCreator;
class LevelTransitionController;
class OverlayController;
class RunObserver;

class GameController : public Component {
 public:
  enum class ActiveAction : int32_t {
    idle = 0,
    shield = 1,
    hook = 2,
    throwShield = 3,
    dash = 4,
    leap = 5,
    enemyHook = 6,
    enemyPush = 7,
    enemyArrow = 8
  };

  // Both per thread, like the engine a board runs in.
  static thread_local GameController* Instance;
  // Set by the window to record runs; null elsewhere.
  static thread_local RunObserver* runObserver;

  GameController();
  ~GameController() override;

  // --- grid (board model) ---
  static constexpr int32_t gridWidth = 10;
  static constexpr int32_t gridHeight = 10;
  static constexpr std::array<int32_t, 10> gridXPos{64,  192, 320, 448,  576,
                                                    704, 832, 960, 1088, 1216};
  static constexpr std::array<int32_t, 10> gridYPos{-64,  -192, -320, -448,  -576,
                                                    -704, -832, -960, -1088, -1216};
  static constexpr int32_t unitTileOffset = 70;
  static constexpr int32_t tileOffset = 44;
  std::array<std::array<Tile*, gridHeight>, gridWidth> grid{};  // grid[x][y]
  int32_t ID = 1;

  // --- turn engine fields ---
  bool canTap = false;
  bool canShake = true;
  bool isPlayerTurn = false;
  bool gameEnd = false;
  // The run is won (in the odyssee: the day, its goal met), set with gameEnd. A cleared board
  // before the last depth sets gameEnd too, and its depth moves on while gameEnd still holds.
  bool runWon = false;
  // The daily run was given up (pause, abandon) rather than lost on the board.
  bool runAbandoned = false;
  bool isPause = false;
  // Counts boards taken down: what belongs to one board (the keyboard's cursor) starts anew.
  int boardsTornDown = 0;
  LevelController* levelController = nullptr;
  LayerManager* layerManager = nullptr;
  InteractionController* interactionController = nullptr;
  UIController* uiController = nullptr;
  TutorialController* tutorialController = nullptr;
  GameStateCreator* gameStateCreator = nullptr;
  LevelTransitionController* levelTransitionController = nullptr;
  OverlayController* overlayController = nullptr;
  Node* gameAnchor = nullptr;
  Node* tileAnchor = nullptr;
  Node* unitAnchor = nullptr;
  Unit* player = nullptr;
  int32_t playerHealth = 3;
  Node* playerDead = nullptr;
  std::vector<Unit*> units;
  std::vector<Unit*> bombsAdded;
  int32_t depth = 1;
  int32_t maxDepth = 10;
  ActiveAction activeAction = ActiveAction::idle;
  std::optional<SubtractiveRandom> seededRand;
  int32_t chainedKills = 0;
  int32_t killChain = 0;
  int32_t maxChainedKill = 0;
  int32_t stunCounter = 0;
  Node* chest = nullptr;
  Unit::DeathType playerDeathType = Unit::DeathType::lava;
  std::vector<Tile*> extraWalls;
  bool canLeapStun = true;
  std::string retryJson = "empty";
  // False on a look-ahead board: its hero turns are thrown away, so they need not be saved
  // even with a record open (the depth's retry text is still taken from the first one).
  bool savesHeroTurns = true;
  // A board played ahead on a copy (the bot's look-ahead, the action preview): it tells nothing
  // outside itself, neither the record, the services nor the run's observer.
  bool lookAhead = false;
  // A look-ahead board that keeps each hero turn's board as the game would save it (a watched
  // replay that resumes goes on from the last one); the record never sees it.
  bool keepsTurnBoards = false;
  std::string lastTurnBoard;
  // The run asked the bot for a hint: its results say so and go to no leaderboard.
  bool hintUsed = false;
  // A run starts: a new one (`start` null) or one resumed from its saved text. Tells the run's
  // observer and takes the run's hint mark from the preferences (a new run has none).
  void BeginRun(const std::string* start);
  // The run's observer, or none on a look-ahead board.
  RunObserver* Observer() const { return lookAhead ? nullptr : runObserver; }
  bool hasRetried = false;
  bool gameWasRestartedFromPause = false;
  std::optional<OdyseeData> odyseeData;
  RoutineRef NextTurnCoroutine;
  bool playerWasStunnedOnLastTurn = false;
  // The hero's tap has started this turn's action (cleared when a hero turn begins).
  bool heroActedThisTurn = false;
  // The hero is stunned, or lost its last turn to a stun, and the player cannot act:
  // the window plays such turns faster.
  bool HeroWaitsOutStun() const;

  int32_t GetID() { return ID++; }

  // Everything that happened since the log was last cleared, in order.
  std::vector<BoardEvent> events;
  void Report(BoardEvent event) { events.push_back(std::move(event)); }

  // --- mode and randomness ---
  // The board's mode, preference "gameMode".
  const std::string& Mode() const;
  bool IsMode(std::string_view mode) const;
  bool IsSeededMode() const;  // "daily" and "odysee" draw from seededRand
  // A draw in [min, max): seededRand in the seeded modes, the engine random otherwise.
  int DrawRange(int min, int max);
  bool IsLastDepth() const { return depth == maxDepth; }

  // --- geometry queries ---
  static int GetTileDistance(const Tile* a, const Tile* b);
  static Unit::MoveDir GetDirection(const Tile* a, const Tile* b);
  Tile* GetTile(const Unit* u) const;
  Tile* TileAt(int x, int y) const;  // null when off the board
  static bool InBounds(int x, int y) { return x >= 0 && x < gridWidth && y >= 0 && y < gridHeight; }
  std::vector<Tile*> GetFreeAdjacentTiles(const Tile* start,
                                          const std::vector<Tile::Type>& ignore) const;
  std::vector<Tile*> GetTilesInLineOfSight(const Tile* start,
                                           const std::vector<Tile::Type>& blocking,
                                           const std::vector<Unit::UnitType>& ignored,
                                           bool shouldMarkLastTileWithUnit,
                                           bool shouldMarkShieldOnGround) const;
  std::vector<Tile*> GetTilesInLineOfSightWithTarget(
      const Tile* start, const std::vector<Tile::Type>& blocking,
      const std::vector<Unit::UnitType>& ignored) const;
  std::vector<Tile*> GetLeapTiles(const Tile* start, const std::vector<Tile::Type>& ignore) const;

  // Display positions.
  static Vec3 TilePosition(int x, int y) {
    return Vec3{static_cast<float>(gridXPos[x]), static_cast<float>(gridYPos[y] + tileOffset), 0};
  }
  static Vec3 UnitPosition(int x, int y) {
    return Vec3{static_cast<float>(gridXPos[x]), static_cast<float>(gridYPos[y] + unitTileOffset),
                0};
  }

  // --- board start and turn loop ---
  // Opens the board: restores the mode's saved run or starts a new one.
  void StartBoard();
  Routine CoNextTurn();
  Routine CoPlayerTurn();
  Routine CoEnemyTurn();
  void UpdateUnitList();
  int GetAmountOfUnitsThatCanActThisTurn() const;
  int GetAmountOfUnitsThatCanAttackThisTurn() const;
  int GetAmountOfUnitsThatCanMoveThisTurn() const;

  // --- tear-down and rebuild ---
  void Restart();
  Routine CoRestart();
  void Retry();
  void TearDownBoard();

  // --- movement and effects ---
  Routine CoMoveTo(Unit* unit, int x, int y);
  void Shake(float magnitude, float duration);
  Routine CoShake(float magnitude, float duration);
  // Spawns a pooled effect under `parent` at `position`, drawn at `order`.
  Node* SpawnEffect(std::string_view name, Node* parent, Vec3 position, int order);

  // --- calls into parts of the game built on top of the turn loop ---
  void ToggleDangerTileDisplay(bool isActive);
  // The cells the danger display tints now (whatever the player's setting), by y * width + x.
  void DangerCells(std::array<bool, gridWidth * gridHeight>& cells) const;
  Routine CoMovePlayerToExit();
  Routine CoGameEnd(bool win);
  void DisplayResultMenu(bool win);
  // The player gives up the daily run from the pause menu: it ends as a loss, and says so.
  void Abandon();
  Routine CoKillUnit(Unit* unitToKill, Unit::DeathType deathType);
  Routine CoDisplayDrownAnimation(Unit* unitToKill);
  void AddChainMeter(bool isEnemy, Vec3 position);
  void RemoveChainMeter(bool reset);
  void CreateFloater(const std::string& text, Vec3 position);
  // Sets the unit on cell (x, y): the visual step plus both grid links.
  void MoveUnitToTile(Unit* unit, int x, int y);
  void CreateMoveParticle(Unit* unit, Unit::MoveDir dir);
  void SpawnLeapParticle(Vec3 position);
  void SetButtonsEnabled(bool enabled);

 private:
  bool shakeRunning_ = false;
  mutable std::string mode_;
  mutable uint64_t modeVersion_ = ~uint64_t{0};
};

}  // namespace sh
