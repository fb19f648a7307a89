#pragma once
// The records kept in the persistent record and in saved boards. Plain data:
// the member names are the JSON keys and are written in declaration order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sh {

// --- saved board ---

struct GameData {
  int32_t playerHealth = 0;
  int32_t depth = 0;
  int32_t maxDepth = 0;
  int32_t chainedKills = 0;
  int32_t killChain = 0;
  int32_t maxChainedKill = 0;
  bool canLeapStun = false;
  int32_t ID = 0;
  bool hasRetried = false;
  std::string retryJson = "empty";
  int32_t odyseeDay = 0;
  int32_t odyseeHealth = 0;
  int32_t odyseeGoal = 0;
  bool operator==(const GameData&) const = default;
};

struct PlayerData {
  bool hasShield = false;
  bool operator==(const PlayerData&) const = default;
};

// Enumerations are stored by value here (Tile::Type, Tile::RuneDir, Unit::UnitType).
struct TileData {
  int32_t ID = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t tileType = 0;
  bool isSpikeWall = false;
  bool isHookWall = false;
  bool hasSpikesLeft = false;
  bool hasSpikesRight = false;
  bool hasSpikesBottom = false;
  bool hasSpikesTop = false;
  bool hasRune = false;
  int32_t runeDir = 0;
  bool isExit = false;
  bool isCracked = false;
  bool hasUnit = false;
  int32_t unitType = 0;
  int32_t unitID = 0;
  bool unitIsStunned = false;
  int32_t stunTimer = 0;
  int32_t bombUnitTimer = 0;
  int32_t bombThrownByX = 0;
  int32_t bombThrownByY = 0;
  bool operator==(const TileData&) const = default;
};

// An empty record (no saved board) has all three members null.
struct GameState {
  std::optional<GameData> gameData;
  std::optional<PlayerData> playerData;
  std::optional<std::vector<TileData>> tiles;
  bool operator==(const GameState&) const = default;
};

// --- result tables ---

struct Score {
  int32_t result = 0;
  int32_t depth = 0;
  int32_t score = 0;
  int32_t combinedScore = 0;
  std::optional<std::string> deathtype;
  std::optional<std::string> playername;
  bool operator==(const Score&) const = default;
};

struct Highscores {
  std::optional<std::vector<Score>> scores;
  bool operator==(const Highscores&) const = default;
};

// --- achievements ---

struct Unlocks {
  // Also the achievement identifiers of the game services: never rename.
  enum class AchievementName : int32_t {
    completeNormal = 0,
    completeExpert = 1,
    completeDaily = 2,
    flyingLeap = 3,
    doubleBomb = 4,
    killChain = 5,
    lure = 6
  };

  std::vector<AchievementName> achievements;

  bool Has(AchievementName name) const {
    for (AchievementName a : achievements)
      if (a == name) return true;
    return false;
  }
  // Adds the name unless it is already there; true when it was added. The persistent
  // record's CompleteAchievement also writes the record and reports it.
  bool CompleteAchievement(AchievementName name) {
    if (Has(name)) return false;
    achievements.push_back(name);
    return true;
  }
  bool operator==(const Unlocks&) const = default;
};

// --- general progress ---

struct HighscoreSynchData {
  std::optional<std::string> leaderBoardType;
  std::optional<std::string> score;
  std::optional<std::string> highscoreData;
  bool operator==(const HighscoreSynchData&) const = default;
};

struct SaveGame {
  std::string gameMode;
  std::string saveStateJon;
  bool operator==(const SaveGame&) const = default;
};

struct GeneralSaveData {
  bool hasShownTutorialIntroduction = false;
  bool hasStartedFirstGame = false;
  bool hasStartedFirstWeekly = false;
  bool hasCompletedFirstGame = false;
  int32_t winStreakAmount = 0;
  int32_t totalGamesPlayed = 0;
  int32_t totalGamesWon = 0;
  int32_t totalGameProgress = 0;
  float totalTimeSpendInGame = 0.0f;
  int32_t rateGameCounter = 0;
  std::vector<HighscoreSynchData> highscoreSynchData;
  std::vector<SaveGame> saveGames;
  std::optional<std::string> userID;
  std::optional<std::string> userName;
  std::optional<std::string> currentDate;
  int32_t currentChallengeID = 0;
  bool isDailyReplay = false;
  int32_t userELO = 1500;
  int32_t userBestELO = 1500;
  std::vector<int32_t> openChallengeIDs;
  std::optional<std::string> gameState;
  bool operator==(const GeneralSaveData&) const = default;
};

// The stored document: each member holds the JSON text of one record.
struct PersistentData {
  std::optional<std::string> highscoresData;
  std::optional<std::string> unlocksData;
  std::optional<std::string> generalSaveDataData;
  std::optional<std::string> gameStateData;
  bool operator==(const PersistentData&) const = default;
};

}  // namespace sh
