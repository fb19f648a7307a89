/*
 * Turns the live board into a saved record and reads such a record back. SaveGameState takes the
 * current board, has BuildGameState walk its grid cell by cell, keeps the record and its JSON in
 * this manager, and hands the text to PersistentDataManager under the board's mode. LoadGameState
 * goes the other way but stops at the parsed record; it touches no board. There is one manager per
 * thread, so the kept record and text are not shared between threads.
 */
#include "world/SaveStateManager.h"

#include "board/Bomb.h"
#include "board/GameController.h"
#include "board/SpikeWall.h"
#include "board/StunUnit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "world/PersistentDataJson.h"
#include "world/PersistentDataManager.h"

namespace sh {

namespace {
// The cell the bomb's thrower stands on, or (-1, -1) when it stands nowhere any more: a dead
// thrower's old cell may hold another unit by the time the board is restored.
void RecordThrower(const Unit* bomb, TileData& data, const GameController& gc) {
  // Written first, so that each early return below leaves the "no thrower" pair in place.
  data.bombThrownByX = -1;
  data.bombThrownByY = -1;
  const auto* fuse = bomb->node()->GetComponent<Bomb>();
  if (!fuse) return;
  // The fuse is recorded before the thrower is checked, so a bomb keeps its timer even when its
  // thrower is gone.
  data.bombUnitTimer = fuse->bombTimer;
  const Unit* thrower = fuse->thrownByUnit;
  if (!thrower || thrower->isDead || !Engine::Instance().pool.IsSpawned(thrower->node())) return;
  const Tile* at = gc.TileAt(thrower->x, thrower->y);
  // The thrower's own coordinates are not enough: the tile there must also name it as its unit.
  if (!at || at->unit != thrower) return;
  data.bombThrownByX = thrower->x;
  data.bombThrownByY = thrower->y;
}

TileData CellRecord(const Tile* t, const GameController& gc) {
  TileData d;
  d.ID = t->ID;
  d.x = t->x;
  d.y = t->y;
  d.tileType = static_cast<int32_t>(t->type);
  d.isExit = t->isExit;
  // Only the fields that belong to the tile's type are filled. The rest keep their defaults, so a
  // crack flag left on a wall, for example, does not reach the save.
  if (t->type == Tile::Type::wall) {
    d.isHookWall = t->isHookWall;
    d.isSpikeWall = t->isSpikeWall;
    const auto* spikes = t->node()->GetComponent<SpikeWall>();
    if (t->isSpikeWall && spikes) {
      d.hasSpikesLeft = spikes->hasSpikesLeft;
      d.hasSpikesRight = spikes->hasSpikesRight;
      d.hasSpikesBottom = spikes->hasSpikesBottom;
      d.hasSpikesTop = spikes->hasSpikesTop;
    }
  } else if (t->type == Tile::Type::floor) {
    d.hasRune = t->hasRune;
    if (t->hasRune) d.runeDir = static_cast<int32_t>(t->runeDir);
    d.isCracked = t->isCracked;
  }
  const Unit* u = t->unit;
  // A dead unit may still be linked to its tile; the cell is then saved as having no unit.
  if (u && !u->isDead) {
    d.hasUnit = true;
    d.unitType = static_cast<int32_t>(u->unitType);
    d.unitID = u->ID;
    d.unitIsStunned = u->isStunned;
    d.stunTimer = u->stunUnit ? u->stunUnit->stunTimer : 0;
    if (u->unitType == Unit::UnitType::bomb) RecordThrower(u, d, gc);
  }
  return d;
}
}  // namespace

SaveStateManager& SaveStateManager::Instance() {
  static thread_local SaveStateManager instance;
  return instance;
}

GameState SaveStateManager::BuildGameState(GameController& gc) {
  if (!gc.IsMode("odysee")) gc.odyseeData = OdyseeData{.day = 0, .health = 0, .goal = 0};
  // In odyssee mode a board without a day record is saved with zeros, and the board itself is left
  // as it was.
  const OdyseeData day = gc.odyseeData.value_or(OdyseeData{.day = 0, .health = 0, .goal = 0});

  GameState state;
  state.gameData = GameData{.playerHealth = gc.playerHealth,
                            .depth = gc.depth,
                            .maxDepth = gc.maxDepth,
                            .chainedKills = gc.chainedKills,
                            .killChain = gc.killChain,
                            .maxChainedKill = gc.maxChainedKill,
                            .canLeapStun = gc.canLeapStun,
                            .ID = gc.ID,
                            .hasRetried = gc.hasRetried,
                            .retryJson = gc.retryJson,
                            .odyseeDay = day.day,
                            .odyseeHealth = day.health,
                            .odyseeGoal = day.goal};
  state.playerData = PlayerData{.hasShield = gc.player && gc.player->hasShield};
  std::vector<TileData>& tiles = state.tiles.emplace();
  tiles.reserve(GameController::gridWidth * GameController::gridHeight);
  // Cells go row by row, so (1, 0) comes before (0, 1). Empty grid slots are skipped, which means
  // a tile's place in the list does not give its position; its stored x and y do.
  for (int y = 0; y < GameController::gridHeight; ++y)
    for (int x = 0; x < GameController::gridWidth; ++x)
      if (const Tile* t = gc.grid[x][y]) tiles.push_back(CellRecord(t, gc));
  return state;
}

bool SaveStateManager::RecordOpen() { return PersistentDataManager::Instance().isInit; }

void SaveStateManager::SaveGameState() {
  GameController* gc = GameController::Instance;
  if (!gc) {
    Log::Error("SaveGameState without a board");
    return;
  }
  const std::string mode = gc->Mode();
  // These runs cannot be resumed: a daily has one attempt, the lesson is scripted.
  if (mode == "daily" || mode == "tutorial") return;
  gameState = BuildGameState(*gc);
  saveJson = ToJson(gameState);
  PersistentDataManager::Instance().SaveGameState(saveJson, mode);
}

bool SaveStateManager::LoadGameState(const std::string& retryJson, GameState& out,
                                     std::string& error) const {
  std::string text = retryJson;
  if (retryJson == "empty") {
    const std::string mode =
        Engine::HasInstance() ? Engine::Instance().prefs.GetString("gameMode", "") : std::string();
    std::optional<std::string> saved = PersistentDataManager::Instance().GetSaveGame(mode);
    // Having no saved board is not a failure: the result is true with a blank record, whose tiles
    // are unset, and `error` is not written.
    if (!saved) {
      out = GameState{};
      return true;
    }
    text = *saved;
  }
  return FromJson(text, out, error);
}

void SaveStateManager::DeleteGameState() {
  // The preferences belong to the engine, so without one there is nothing to clear.
  if (!Engine::HasInstance()) return;
  Preferences& prefs = Engine::Instance().prefs;
  prefs.SetString("gameState", "empty");
  prefs.Save();
}

}  // namespace sh
