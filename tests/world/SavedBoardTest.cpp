/*
 * Checks that a board written as saved text comes back as the same board, and that text which
 * cannot be restored is rejected without changing the game in play. SaveStateManager builds the
 * text from the controller and keeps it in saveJson, PersistentDataManager holds it per mode, and
 * CreateGameState turns it back into a board when a mode is reopened or a depth retried. Tests
 * judge a restore mainly by saving again and comparing texts, and inspect live objects for what
 * the text leaves out. Record and saver are process-wide, so they carry over from one HeadlessGame
 * to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "board/Bomb.h"
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "board/RuneTile.h"
#include "board/SpikeWall.h"
#include "board/StunUnit.h"
#include "platform/engine/Log.h"
#include "support/ManualBoard.h"
#include "world/GameStateCreator.h"
#include "world/HeadlessGame.h"
#include "world/LevelController.h"
#include "world/PersistentDataJson.h"
#include "world/PersistentDataManager.h"
#include "world/SaveStateManager.h"

namespace sh {
namespace {

using Kind = Unit::UnitType;

// A failed parse is reported, yet the function still returns. Callers go straight on to members
// such as gameData, so the text has to be a complete saved board.
GameState Parse(const std::string& text) {
  GameState state;
  std::string error;
  EXPECT_TRUE(FromJson(text, state, error)) << error;
  return state;
}

// Builds the text from the board as it stands and leaves saveJson alone, so the live board can be
// compared with the last save.
std::string SaveNow(GameController& gc) { return ToJson(SaveStateManager::BuildGameState(gc)); }

// What the saved text does not show: each unit's flags, components, clip and name.
std::vector<std::string> UnitDetails(const GameController& gc) {
  std::vector<const Unit*> all(gc.units.begin(), gc.units.end());
  all.insert(all.end(), gc.bombsAdded.begin(), gc.bombsAdded.end());
  // A restored game may list its units in another order, so the saved ID decides the order here.
  std::sort(all.begin(), all.end(), [](const Unit* a, const Unit* b) { return a->ID < b->ID; });
  std::vector<std::string> out;
  for (const Unit* u : all) {
    std::vector<std::string> components;
    // Dereferencing gives the component's actual class. Such names depend on the compiler, but
    // both sides are compared within one program. They are sorted because a rebuilt unit may gain
    // its components in another order.
    for (const auto& c : u->node()->Components()) components.emplace_back(typeid(*c).name());
    std::sort(components.begin(), components.end());
    std::string line = u->node()->name + " " + std::string(Name(u->unitType)) + " at " +
                       std::to_string(u->x) + "/" + std::to_string(u->y) +
                       " clip:" + (u->SWF ? u->SWF->clipName : "-");
    for (bool flag : {u->isEnemy, u->isFlying, u->canFly, u->canBlock, u->canThrowBomb,
                      u->isObstacle, u->canBeStunned, u->isStunned, u->hasShield, u->canThink})
      line += flag ? " 1" : " 0";
    for (const std::string& c : components) line += " " + c;
    out.push_back(line);
  }
  return out;
}

// The game opened again on `mode`: a fresh engine and board scene whose start finds the save.
bool Reopen(HeadlessGame& game, const std::string& mode, int odyseeLevel = 1) {
  // Mode and level must be in the preferences before the board starts, as they decide which save
  // the new game looks for.
  game.engine().prefs.SetString("gameMode", mode);
  game.engine().prefs.SetInt("odyseeLevel", odyseeLevel);
  game.scene() = BuildGameScene(game.engine());
  game.gc().StartBoard();
  return game.RunToHeroTurn();
}

// Ends the hero's turn without a move, so the enemies act and the next hero turn comes round.
// False means that turn was not reached.
bool PassHeroTurn(HeadlessGame& game) {
  game.gc().player->isBusy(false);
  return game.RunToHeroTurn();
}

class SavedBoardTest : public ::testing::Test {
 protected:
  void SetUp() override { record.Init(); }  // writes reach the file, as in the game
  // The process ends and starts again: only the file is left.
  void RestartProcess() {
    record.Reset();
    record.Init();
  }

  PersistentDataManager& record = PersistentDataManager::Instance();
  SaveStateManager& saver = SaveStateManager::Instance();
};

TEST_F(SavedBoardTest, ClosingMidDepthResumesThatTurnAndALossRetriesItsFirstTurn) {
  // Boards on which the idle hero survives two enemy turns (a one-heart odyssee day can
  // otherwise end and restart before the save is reopened).
  const std::vector<NewBoardOptions> runs = {{.mode = "normal", .engineSeed = 3},
                                             {.mode = "normal", .engineSeed = 8, .depth = 10},
                                             {.mode = "expert", .engineSeed = 4, .depth = 9},
                                             {.mode = "odysee", .engineSeed = 1, .day = 6}};
  for (const NewBoardOptions& run : runs) {
    SCOPED_TRACE(run.mode + " depth " + std::to_string(run.depth));
    std::string first, third;
    std::vector<std::string> units;
    {
      HeadlessGame game;
      std::string error;
      ASSERT_TRUE(game.StartNew(run, error)) << error;
      // This is the save of the depth's first hero turn; after two passed turns saveJson belongs
      // to the third. Both are kept as strings, since the game itself is gone at the end of the
      // block.
      first = saver.saveJson;
      EXPECT_EQ(game.gc().retryJson, first);
      ASSERT_TRUE(PassHeroTurn(game));
      ASSERT_TRUE(PassHeroTurn(game));
      third = saver.saveJson;
      EXPECT_EQ(record.GetSaveGame(run.mode), third);
      units = UnitDetails(game.gc());
    }
    RestartProcess();

    HeadlessGame game;
    ASSERT_TRUE(Reopen(game, run.mode, run.day));
    GameController& gc = game.gc();
    EXPECT_EQ(saver.saveJson, third) << "the restored board saves to the identical text";
    EXPECT_EQ(UnitDetails(gc), units);
    EXPECT_EQ(gc.retryJson, first);
    EXPECT_FALSE(gc.hasRetried);
    EXPECT_EQ(gc.chest != nullptr, gc.IsLastDepth());
    ASSERT_NE(gc.levelController->exit, nullptr);
    EXPECT_TRUE(gc.levelController->exit->isExitLocked);

    // The hero dies here: the retry rebuilds the depth as it stood at its first turn.
    gc.StopCoroutine(gc.NextTurnCoroutine);
    // The waiting turn has to be stopped before this call, or it could run on beside the turns of
    // the rebuilt board.
    gc.Retry();
    ASSERT_TRUE(game.RunToHeroTurn());
    // The retried depth saves to the first text with a single difference, hasRetried set to true;
    // even its retryJson is as it was at that turn.
    GameState expected = Parse(first);
    expected.gameData->hasRetried = true;
    EXPECT_EQ(saver.saveJson, ToJson(expected));
    EXPECT_TRUE(gc.hasRetried);
  }
}

TEST_F(SavedBoardTest, RetrySnapshotIsTheFirstHeroTurnOfEachDepth) {
  HeadlessGame game;
  std::string error;
  ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 2}, error)) << error;
  const std::string first = saver.saveJson;
  // A snapshot cannot contain itself, so the first save of a depth says "empty" here, and the
  // controller holds that text as its retryJson. Later saves of the depth carry the whole first
  // text inside them, until the next depth begins the cycle again.
  EXPECT_EQ(Parse(first).gameData->retryJson, "empty");
  EXPECT_EQ(game.gc().retryJson, first);

  ASSERT_TRUE(PassHeroTurn(game));
  EXPECT_EQ(Parse(saver.saveJson).gameData->retryJson, first) << "every save carries the snapshot";
  EXPECT_EQ(game.gc().retryJson, first);

  ASSERT_TRUE(game.AdvanceDepth());
  const GameState second = Parse(saver.saveJson);
  EXPECT_EQ(second.gameData->depth, 2);
  EXPECT_EQ(second.gameData->retryJson, "empty");
  EXPECT_EQ(game.gc().retryJson, saver.saveJson);
}

// The simulator has no record open: its hero turns build no saved text but the depth's retry
// point; once a record is open, every hero turn saves again.
TEST_F(SavedBoardTest, WithoutAnOpenRecordOnlyEachDepthsRetryPointIsSaved) {
  // SetUp opened the record; closing it puts the game in the simulator's position.
  record.Reset();
  HeadlessGame game;
  std::string error;
  ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 2}, error)) << error;
  const std::string first = saver.saveJson;
  EXPECT_EQ(game.gc().retryJson, first);
  ASSERT_TRUE(PassHeroTurn(game));
  ASSERT_TRUE(PassHeroTurn(game));
  // Without this check, an unchanged saveJson could also mean that the board had not changed.
  EXPECT_NE(SaveNow(game.gc()), first) << "the enemies should have moved";
  EXPECT_EQ(saver.saveJson, first) << "a hero turn was saved with nothing to read it";

  ASSERT_TRUE(game.AdvanceDepth());
  EXPECT_EQ(Parse(game.gc().retryJson).gameData->depth, 2) << "the new depth's retry point";
  EXPECT_EQ(saver.saveJson, game.gc().retryJson);

  record.Init();
  ASSERT_TRUE(PassHeroTurn(game));
  EXPECT_EQ(saver.saveJson, SaveNow(game.gc()));
  EXPECT_EQ(record.GetSaveGame("normal"), saver.saveJson);
}

// A hand-made board with every unit kind and cell feature, saved and rebuilt in another game.
TEST_F(SavedBoardTest, EveryUnitKindAndCellFeatureIsRebuiltAsSaved) {
  std::string saved;
  {
    // Rows count from y 0 and columns from x 0, so the second row puts a wall at 1/1, a hook wall
    // at 2/1 and lava at 3/1. The rows not given exist too: the exit is placed at 9/9.
    test::ManualBoard board({"..........", ".#G~......"});
    GameController& gc = board.gc();
    // A spike wall is a component with its sides and also a flag on the tile, so both are set by
    // hand. The rune below needs the same pair.
    auto spikes = [](Tile* t, bool top, bool bottom, bool left, bool right) {
      auto* s = t->node()->AddComponent<SpikeWall>();
      s->tile = t;
      s->hasSpikesTop = top;
      s->hasSpikesBottom = bottom;
      s->hasSpikesLeft = left;
      s->hasSpikesRight = right;
      t->isSpikeWall = true;
    };
    spikes(board.At(1, 1), true, true, true, false);
    spikes(board.At(2, 1), false, true, false, false);
    auto* rune = board.At(5, 5)->node()->AddComponent<RuneTile>();
    rune->tile = board.At(5, 5);
    board.At(5, 5)->hasRune = true;
    rune->SetRuneDirection(Tile::RuneDir::left);
    board.At(6, 6)->Crack();
    board.At(9, 9)->isExit = true;

    board.PlaceHero(0, 0)->hasShield = false;
    board.PlacePiece(Kind::shield, 0, 2);
    board.PlacePiece(Kind::barell, 0, 4);
    const Kind enemies[] = {Kind::enemyMelee,  Kind::enemyArcher,  Kind::enemyBomb,
                            Kind::enemyRam,    Kind::enemyHook,    Kind::enemyWaller,
                            Kind::enemyFlying, Kind::enemyBlocker, Kind::enemyObstructor,
                            Kind::enemyLeaper, Kind::enemyMimic};
    // The first ten enemies fill row 7 from x 0 to 9, and i = 10 gives 0/8 for the mimic. The
    // melee enemy is therefore at 0/7 and the bomb thrower at 2/7, where they are picked up below.
    for (int i = 0; i < 11; ++i) board.PlaceEnemy(enemies[i], i % 10, 7 + i / 10);
    Unit* stunned = board.At(0, 7)->unit;
    stunned->stunUnit->StartCoroutine(stunned->stunUnit->CoToggleStun(stunned, true));
    // Set after the stun has started, so the saved timer is 2 whatever the stun itself put there.
    stunned->stunUnit->stunTimer = 2;
    Unit* gator = board.At(2, 7)->unit;
    for (int x : {4, 5}) {
      Unit* bomb = board.PlacePiece(Kind::bomb, x, 4);
      auto* fuse = bomb->node()->AddComponent<Bomb>();
      fuse->unit = bomb;
      fuse->gc = &gc;
      fuse->bombTimer = x == 4 ? 1 : 2;
      // Only the bomb at 4/4 gets a thrower. The link runs both ways, and a restore has to bring
      // back both ends.
      if (x == 4) {
        fuse->thrownByUnit = gator;
        gator->bombThrown = bomb;
        gator->canThrowBomb = false;
      }
    }
    // Values that a new run does not start with, such as 2 hearts instead of 3 and depth 4 instead
    // of 1, so a member lost on the way shows up.
    gc.playerHealth = 2;
    gc.depth = 4;
    gc.chainedKills = 1;
    gc.killChain = 3;
    gc.maxChainedKill = 5;
    gc.canLeapStun = false;
    saved = SaveNow(gc);
  }
  // A pointer cannot be saved, so the thrower is written as the cell it stands on, here 2/7.
  EXPECT_NE(saved.find(R"("bombUnitTimer":1,"bombThrownByX":2,"bombThrownByY":7)"),
            std::string::npos);
  EXPECT_NE(saved.find(R"("bombUnitTimer":2,"bombThrownByX":-1,"bombThrownByY":-1)"),
            std::string::npos)
      << "a bomb whose thrower stands nowhere records no cell";

  HeadlessGame game;
  game.engine().prefs.SetString("gameMode", "normal");
  game.scene() = BuildGameScene(game.engine());
  // The text goes straight into the record, because the "empty" passed to CreateGameState below
  // makes it fetch the mode's saved board.
  record.SaveGameState(saved, "normal");
  GameController& gc = game.gc();
  {
    LogCapture log;
    ASSERT_TRUE(gc.gameStateCreator->CreateGameState("empty"));
    // The bomb without a thrower is restored all the same, with thrownByUnit null; it only leaves
    // this log line.
    EXPECT_TRUE(log.Contains("no thrower on -1/-1"));
  }
  EXPECT_EQ(SaveNow(gc), saved);
  EXPECT_FALSE(gc.hasRetried) << "restoring the mode's board is no retry";

  // Equal text does not prove that sprites, components and links were rebuilt, so they are looked
  // up on the live tiles and units.
  EXPECT_TRUE(gc.TileAt(1, 1)->spikeSpriteTop->enabled);
  EXPECT_FALSE(gc.TileAt(1, 1)->spikeSpriteRight->enabled);
  EXPECT_TRUE(gc.TileAt(2, 1)->isHookWall);
  EXPECT_TRUE(gc.TileAt(2, 1)->spikeSpriteBottom->enabled);
  EXPECT_EQ(gc.TileAt(3, 1)->type, Tile::Type::lava);
  ASSERT_NE(gc.TileAt(5, 5)->node()->GetComponent<RuneTile>(), nullptr);
  EXPECT_EQ(gc.TileAt(5, 5)->runeDir, Tile::RuneDir::left);
  EXPECT_TRUE(gc.TileAt(6, 6)->isCracked);
  EXPECT_EQ(gc.levelController->exit, gc.TileAt(9, 9));
  EXPECT_EQ(gc.TileAt(9, 9)->sprite->spriteName, "tileExit");

  EXPECT_FALSE(gc.player->hasShield);
  const Unit* shield = gc.TileAt(0, 2)->unit;
  EXPECT_FALSE(shield->isObstacle || shield->canBeStunned);
  const Unit* barrel = gc.TileAt(0, 4)->unit;
  EXPECT_TRUE(barrel->isObstacle && !barrel->canBeStunned);
  EXPECT_EQ(barrel->node()->name, "Barell / " + std::to_string(barrel->ID));
  const Unit* stunned = gc.TileAt(0, 7)->unit;
  EXPECT_TRUE(stunned->isStunned);
  EXPECT_EQ(stunned->stunUnit->stunTimer, 2);

  Unit* gator = gc.TileAt(2, 7)->unit;
  const Unit* bomb = gc.TileAt(4, 4)->unit;
  const auto* fuse = bomb->node()->GetComponent<Bomb>();
  ASSERT_NE(fuse, nullptr);
  EXPECT_EQ(fuse->thrownByUnit, gator);
  EXPECT_EQ(gator->bombThrown, bomb);
  EXPECT_FALSE(gator->canThrowBomb);
  // The picture follows the timer: bomb1 for a timer of 1, and bomb0 for the other bomb with 2.
  EXPECT_EQ(bomb->sprite->spriteName, "bomb1");
  EXPECT_NE(bomb->bombBurnParticle, nullptr);
  EXPECT_EQ(gc.TileAt(5, 4)->unit->node()->GetComponent<Bomb>()->thrownByUnit, nullptr);
  EXPECT_EQ(gc.TileAt(5, 4)->unit->sprite->spriteName, "bomb0");

  // Reaching the hero turn after a restore must not let a turn pass: the stun and bomb timers are
  // still at their saved values, so this save equals the first.
  ASSERT_TRUE(game.RunToHeroTurn());
  EXPECT_EQ(saver.saveJson, saved);
  EXPECT_EQ(record.GetSaveGame("normal"), saved);
}

TEST_F(SavedBoardTest, HostileSavedBoardIsRejectedAndLeavesTheBoardAsItWas) {
  HeadlessGame game;
  std::string error;
  ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 6}, error)) << error;
  GameController& gc = game.gc();
  const std::string good = saver.saveJson;
  const GameState base = Parse(good);
  // Returns the first fitting cell for editing. The result is dereferenced at once, so pick must
  // match at least one cell of the base board.
  auto at = [](GameState& s, auto pick) -> TileData& {
    return *std::find_if(s.tiles->begin(), s.tiles->end(), pick);
  };
  auto freeFloor = [](const TileData& t) { return t.tileType == 0 && !t.hasUnit; };
  auto anyWall = [](const TileData& t) { return t.tileType == 1; };
  auto hero = [](const TileData& t) { return t.hasUnit && t.unitType == 0; };

  struct Case {
    const char* what;
    std::function<void(GameState&)> edit;
  };
  // These edits are made on a GameState and then written out, so the text is readable JSON and the
  // rejection has to come from checking the content.
  const std::vector<Case> edits = {
      {"no board", [](GameState& s) { s = GameState{}; }},
      {"99 cells", [](GameState& s) { s.tiles->pop_back(); }},
      {"cell off the board", [](GameState& s) { (*s.tiles)[5].x = 10; }},
      {"two entries for one cell", [](GameState& s) { (*s.tiles)[1] = (*s.tiles)[0]; }},
      {"unknown cell type", [](GameState& s) { (*s.tiles)[0].tileType = 7; }},
      {"unknown unit kind",
       [&](GameState& s) {
         TileData& t = at(s, freeFloor);
         t.hasUnit = true;
         t.unitType = 99;
         t.unitID = 9000;
       }},
      {"unit inside a wall",
       [&](GameState& s) {
         TileData& t = at(s, anyWall);
         t.hasUnit = true;
         t.unitType = 1;
         t.unitID = 9000;
       }},
      {"second hero",
       [&](GameState& s) {
         TileData& t = at(s, freeFloor);
         t.hasUnit = true;
         t.unitType = 0;
         t.unitID = 9000;
       }},
      {"no hero", [&](GameState& s) { at(s, hero).hasUnit = false; }},
      {"two units share an id",
       [&](GameState& s) {
         const int32_t id = at(s, hero).unitID;
         TileData& t = at(s, freeFloor);
         t.hasUnit = true;
         t.unitType = 1;
         t.unitID = id;
       }},
      {"id counter behind the ids", [](GameState& s) { s.gameData->ID = 3; }},
      {"id counter with no room for the next spawn",
       [](GameState& s) { s.gameData->ID = std::numeric_limits<int32_t>::max(); }},
      {"negative stun timer", [&](GameState& s) { at(s, hero).stunTimer = -1; }},
      {"bomb timer out of range",
       [&](GameState& s) {
         TileData& t = at(s, freeFloor);
         t.hasUnit = true;
         t.unitType = 10;
         t.unitID = 9000;
         t.bombUnitTimer = 5;
       }},
      {"rune direction out of range",
       [&](GameState& s) {
         TileData& t = at(s, freeFloor);
         t.hasRune = true;
         t.runeDir = 9;
       }},
      {"spikes on a floor", [&](GameState& s) { at(s, freeFloor).hasSpikesTop = true; }},
      {"no hearts", [](GameState& s) { s.gameData->playerHealth = 0; }},
      {"depth past the last", [](GameState& s) { s.gameData->depth = 11; }},
  };
  std::vector<std::pair<std::string, std::string>> texts;
  for (const Case& c : edits) {
    // A fresh copy for each case keeps one edit from adding to the next.
    GameState s = base;
    c.edit(s);
    texts.emplace_back(c.what, ToJson(s));
  }
  // Swaps the first occurrence in the good text. A missing fragment fails the test, because the
  // unchanged text would be a valid board and prove nothing about rejection.
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    size_t i = text.find(from);
    EXPECT_NE(i, std::string::npos) << from;
    return i == std::string::npos ? text : text.replace(i, from.size(), to);
  };
  texts.emplace_back("not JSON", "{\"gameData\":");
  texts.emplace_back("wrong type", replaced(R"("playerHealth":3)", R"("playerHealth":"3")"));
  // 4294967296 is 2 to the power of 32, which would become 0 if it were cut to 32 bits instead of
  // refused.
  texts.emplace_back("huge number",
                     replaced(R"("playerHealth":3)", R"("playerHealth":4294967296)"));
  texts.emplace_back("missing member", replaced(R"("maxDepth":10,)", ""));
  // The list moves to another name instead of vanishing, so the brackets still match and the text
  // stays valid JSON with a number for tiles.
  texts.emplace_back("tiles not a list", replaced(R"("tiles":[)", R"("tiles":7,"x":[)"));
  texts.emplace_back("deep nesting", std::string(200000, '[') + std::string(200000, ']'));
  texts.emplace_back("10 MB string",
                     replaced(R"("retryJson":")", "\"retryJson\":\"" + std::string(10 << 20, 'a')));

  // Pointers are kept, not contents, so even a board torn down and rebuilt alike would be noticed.
  // The pool count catches nodes that were spawned and left behind.
  std::vector<Tile*> cells;
  for (auto& column : gc.grid) cells.insert(cells.end(), column.begin(), column.end());
  const std::vector<Unit*> units = gc.units;
  const size_t spawned = game.engine().pool.SpawnedCount();
  const std::string before = SaveNow(gc);
  for (const auto& [what, text] : texts) {
    SCOPED_TRACE(what);
    LogCapture log;
    EXPECT_FALSE(gc.gameStateCreator->CreateGameState(text));
    EXPECT_TRUE(log.Contains("Saved board cannot be restored: "));
    std::vector<Tile*> now;
    for (auto& column : gc.grid) now.insert(now.end(), column.begin(), column.end());
    EXPECT_EQ(now, cells);
    EXPECT_EQ(gc.units, units);
    EXPECT_EQ(game.engine().pool.SpawnedCount(), spawned);
    EXPECT_FALSE(gc.hasRetried);
  }
  EXPECT_EQ(SaveNow(gc), before) << "the board in play is untouched";
}

TEST_F(SavedBoardTest, UnreadableSavedBoardStartsANewRunInstead) {
  record.SaveGameState(R"({"gameData":7})", "normal");
  HeadlessGame game;
  LogCapture log;
  ASSERT_TRUE(Reopen(game, "normal"));
  EXPECT_TRUE(log.Contains("Saved board cannot be restored: "));
  EXPECT_EQ(game.gc().depth, 1);
  // The new run's first save has replaced the bad text in the record.
  EXPECT_EQ(Parse(*record.GetSaveGame("normal")).gameData->depth, 1);
}

TEST_F(SavedBoardTest, FailedRetryStartsANewRunRatherThanAnEmptyBoard) {
  HeadlessGame game;
  std::string error;
  ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 7}, error)) << error;
  GameController& gc = game.gc();
  // Going on to depth 2 first makes the depth of 1 at the end proof of a new run.
  ASSERT_TRUE(game.AdvanceDepth());
  // The hero died: the run's end removed the saved board, and there is no snapshot to retry
  // from (as in the lesson, which never saves).
  gc.StopCoroutine(gc.NextTurnCoroutine);
  record.RemoveSaveGame("normal");
  // With "empty" as its snapshot, the retry falls back on the mode's saved board, which has just
  // been removed, so neither source is left.
  gc.retryJson = "empty";
  gc.playerHealth = 0;
  LogCapture log;
  gc.Retry();
  EXPECT_TRUE(log.Contains("Saved board cannot be restored: no saved board"));
  ASSERT_TRUE(game.RunToHeroTurn());
  EXPECT_EQ(gc.depth, 1);
  EXPECT_EQ(gc.playerHealth, 3);
  EXPECT_FALSE(gc.hasRetried);
}

TEST_F(SavedBoardTest, DailyAndTutorialRunsAreNeverSaved) {
  const std::vector<NewBoardOptions> runs = {{.mode = "daily", .date = "2026-12-18"},
                                             {.mode = "tutorial"}};
  for (const NewBoardOptions& run : runs) {
    SCOPED_TRACE(run.mode);
    HeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.StartNew(run, error)) << error;
    // Time for turns to begin, which would save in other modes. The direct call after it shows
    // that the saver itself declines these two.
    game.engine().RunFrames(120);
    saver.SaveGameState();
    EXPECT_EQ(record.GetSaveGame(run.mode), std::nullopt);
    EXPECT_EQ(saver.saveJson, "empty");
    EXPECT_EQ(game.gc().retryJson, "empty");
  }
  EXPECT_TRUE(record.generalSaveData.saveGames.empty());
}

TEST_F(SavedBoardTest, NormalAndExpertSavesCoexistAndEachModeResumesItsOwn) {
  for (const char* mode : {"normal", "expert"}) {
    HeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.StartNew({.mode = mode, .engineSeed = 9}, error)) << error;
  }
  const std::string normal = *record.GetSaveGame("normal");
  const std::string expert = *record.GetSaveGame("expert");
  EXPECT_EQ(Parse(normal).gameData->depth, 1);
  // Expert starts at depth 7 and normal at 1, which tells the two saves apart.
  EXPECT_EQ(Parse(expert).gameData->depth, 7);
  RestartProcess();

  HeadlessGame game;
  ASSERT_TRUE(Reopen(game, "expert"));
  EXPECT_EQ(game.gc().depth, 7);
  // Resuming expert ends in the same expert text, and normal's save must come through the restart
  // and that resume unchanged.
  EXPECT_EQ(saver.saveJson, expert);
  EXPECT_EQ(record.GetSaveGame("normal"), normal);
}

}  // namespace
}  // namespace sh
