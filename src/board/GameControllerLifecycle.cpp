// Opening, tearing down and rebuilding a board.
#include <ctime>

#include "board/DailySeed.h"
#include "board/GameController.h"
#include "board/RunObserver.h"
#include "board/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/TooltipController.h"
#include "player/UIController.h"
#include "services/CloudSaveManager.h"
#include "world/DailyPractice.h"
#include "world/GameStateCreator.h"
#include "world/LevelController.h"
#include "world/PersistentDataManager.h"

namespace sh {

// Opens a board from a saved run or as a new one, takes it down again, and rebuilds it for a
// restart or a retry. StartBoard and Restart announce the run through BeginRun and leave the
// building to the level controller's CoSetup, while a restored board comes from gameStateCreator.
// Restart and Retry both pass through TearDownBoard, which must empty the grid and unit lists
// before anything new is placed. Mode, read from the preferences, picks the starting values and
// the source of random draws.
thread_local GameController* GameController::Instance = nullptr;
thread_local RunObserver* GameController::runObserver = nullptr;

GameController::GameController() { Instance = this; }

GameController::~GameController() {
  // Constructing another board on this thread takes Instance over, so an older board that dies
  // later must leave the newer pointer alone.
  if (Instance == this) Instance = nullptr;
  // A later board may be built where this one stood: its open information must not carry over.
  TooltipController::ForgetBoard(this);
}

// Reads the preference again only when the preferences' version has moved; modeVersion_ starts at
// the largest value so that the first call reads it. The reference points at the cached string,
// which a later call may rewrite, so StartBoard and Restart take a copy.
const std::string& GameController::Mode() const {
  const Preferences& prefs = Engine::Instance().prefs;
  if (modeVersion_ != prefs.Version()) {
    mode_ = prefs.GetString("gameMode", "");
    modeVersion_ = prefs.Version();
  }
  return mode_;
}

bool GameController::IsMode(std::string_view mode) const { return Mode() == mode; }

bool GameController::HeroWaitsOutStun() const {
  // playerWasStunnedOnLastTurn stays set after the stun is lifted, until CoPlayerTurn begins a
  // turn without one, so the enemy turn in between counts too.
  return player && !player->isDead && !canTap && (player->isStunned || playerWasStunnedOnLastTurn);
}

bool GameController::IsSeededMode() const {
  const std::string& mode = Mode();
  return mode == "daily" || mode == "odysee";
}

int GameController::DrawRange(int min, int max) {
  // Each seeded draw advances the sequence, so adding, dropping or reordering draws changes every
  // later result for the same seed.
  if (IsSeededMode() && seededRand) return seededRand->Next(min, max);
  return Engine::Instance().random.Range(min, max);
}

namespace {
int DailySeedForToday() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0, so January arrives as 0 and is passed
  // as 1.
  return DailySeedFromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// With zeroOnly a stored level of -2 is returned as it is; without it, -2 becomes 1. A replaced
// level is also written back, so later reads agree with the seed used.
int OdyseeLevelAtLeastOne(Preferences& prefs, bool zeroOnly) {
  int level = prefs.GetInt("odyseeLevel", 0);
  if (zeroOnly ? level == 0 : level <= 0) {
    level = 1;
    prefs.SetInt("odyseeLevel", 1);
    prefs.Save();
  }
  return level;
}
}  // namespace

void GameController::StartBoard() {
  Engine& engine = Engine::Instance();
  engine.audio().Play("desertAmbient");
  engine.audio().Play("gameMusic");
  engine.audio().Stop("menuMusic");
  for (auto& column : grid) column.fill(nullptr);
  isPlayerTurn = false;
  activeAction = ActiveAction::idle;

  std::string mode = Mode();
  // A look-ahead board starts afresh: the player's saved run is theirs to resume.
  std::optional<std::string> saved;
  if (!lookAhead) saved = PersistentDataManager::Instance().GetSaveGame(mode);
  if (saved && gameStateCreator) {
    BeginRun(&*saved);
    // If the restore fails, control falls through to a new run, and the second BeginRun below
    // clears the hint mark the first one had kept.
    if (gameStateCreator->CreateGameState("empty")) return;
  }
  BeginRun(nullptr);

  playerHealth = 3;
  depth = 1;
  maxDepth = 10;
  // Expert starts deeper but is as long as the default run: depths 7 to 16 are ten boards, like 1
  // to 10.
  if (mode == "expert") {
    playerHealth = 1;
    depth = 7;
    maxDepth = 16;
  } else if (mode == "daily") {
    std::string fixed = DailyRunDayText();
    std::optional<int> seed = DailySeedFromText(fixed);
    if (!seed) {
      // Without a readable day the board would come from nowhere: use today's.
      Log::Error("Daily date is not readable: \"{0}\"; using today", fixed);
      seed = DailySeedForToday();
    }
    seededRand.emplace(*seed);
  } else if (mode == "odysee") {
    seededRand.emplace(OdyseeLevelAtLeastOne(engine.prefs, true));
  }
  if (levelController) levelController->StartCoroutine(levelController->CoSetup());
}

// Hands the board's objects back to the pool and resets per-board state. Depth, health, the kill
// counters and retryJson are left alone: Retry still needs retryJson afterwards, and CoRestart
// clears it itself.
void GameController::TearDownBoard() {
  Engine& engine = Engine::Instance();
  canTap = false;
  ++boardsTornDown;
  for (auto& column : grid) {
    for (Tile*& tile : column) {
      if (tile) engine.pool.Despawn(tile->node());
      tile = nullptr;
    }
  }
  // CoKillUnit despawns a unit but leaves it listed until UpdateUnitList runs, so a listed unit
  // may already be back in the pool.
  for (Unit* u : units)
    if (engine.pool.IsSpawned(u->node())) engine.pool.Despawn(u->node());
  units.clear();
  for (Unit* u : bombsAdded)
    if (engine.pool.IsSpawned(u->node())) engine.pool.Despawn(u->node());
  bombsAdded.clear();
  for (Tile* wall : extraWalls) engine.pool.Despawn(wall->node());
  extraWalls.clear();
  if (chest) engine.pool.Despawn(chest);
  chest = nullptr;
  if (playerDead) engine.pool.Despawn(playerDead);
  playerDead = nullptr;
  isPlayerTurn = false;
  gameEnd = false;
  runWon = false;
  runAbandoned = false;
  player = nullptr;
  canLeapStun = true;
  stunCounter = 0;
  activeAction = ActiveAction::idle;
  if (uiController) {
    // The next hero holds the shield and a fresh leap stun: the bar must not keep the old look.
    uiController->ToggleDashButton(false);
    uiController->UpdateButtonUI();
    uiController->ToggleActiveButton();
  }
  if (layerManager) layerManager->ResetSortingLayers();
}

void GameController::BeginRun(const std::string* start) {
  if (lookAhead) return;
  Preferences& prefs = Engine::Instance().prefs;
  // The mark is kept per mode, so a hint in one mode does not mark a run in another.
  const std::string key = std::string(settings::kHintUsedPrefix) + Mode();
  hintUsed = start && prefs.GetBool(key, false);
  // A resumed run keeps its mark; a new one erases it, and the preferences are saved only if there
  // was one to erase.
  if (!start && prefs.GetBool(key, false)) {
    prefs.SetBool(key, false);
    prefs.Save();
  }
  if (runObserver) runObserver->OnRunStart(*this, start);
}

// Resets the run's counters at once and leaves the board to CoRestart. The depths and health here
// match those in StartBoard; maxDepth keeps the value set there.
void GameController::Restart() {
  BeginRun(nullptr);
  killChain = 0;
  chainedKills = 0;
  maxChainedKill = 0;
  std::string mode = Mode();
  if (mode == "expert") {
    depth = 7;
    playerHealth = 1;
  } else if (mode == "normal") {
    depth = 1;
    playerHealth = 3;
  }
  StartCoroutine(CoRestart());
}

Routine GameController::CoRestart() {
  Log::Info("CoRestart...");
  TearDownBoard();
  // With "empty" here, CoPlayerTurn takes a new retry point at the first hero turn that saves; the
  // old text would send a retry back to the previous run.
  retryJson = "empty";
  if (IsMode("odysee")) {
    maxChainedKill = 0;
    chainedKills = 0;
    seededRand.emplace(OdyseeLevelAtLeastOne(Engine::Instance().prefs, false));
  }
  if (levelController) levelController->StartCoroutine(levelController->CoSetup());
  // The refresh comes 0.1 s after the setup was started, whether or not the setup has finished.
  co_await Wait(0.1);
  if (uiController) uiController->UpdateUI();
  SetButtonsEnabled(true);
  if (!lookAhead) CloudSaveManager::Instance().SaveCloudState();
}

void GameController::Retry() {
  // The observer is told first, while the board being given up is still in place.
  if (RunObserver* o = Observer()) o->OnRetry(*this);
  Engine& engine = Engine::Instance();
  engine.audio().Play("gameMusic");
  engine.audio().Stop("resultMusic");
  TearDownBoard();
  SetButtonsEnabled(true);
  if (!gameStateCreator || !gameStateCreator->CreateGameState(retryJson)) {
    // An empty board with no turn running would hold the player forever: start over instead.
    Log::Error("Retry failed: the depth's first turn could not be restored; starting a new run");
    hasRetried = false;
    Restart();
  }
}

// Searches from the root of the node tree, so tagged buttons outside the board are switched too;
// those without a TapCollider are passed over.
void GameController::SetButtonsEnabled(bool enabled) {
  if (!gameAnchor) return;
  std::vector<Node*> buttons;
  gameAnchor->Root()->CollectTagged("button", buttons);
  for (Node* button : buttons)
    if (auto* collider = button->GetComponent<TapCollider>()) collider->enabled = enabled;
}

}  // namespace sh
