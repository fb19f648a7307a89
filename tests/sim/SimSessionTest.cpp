/*
 * Drives SimSession through its public calls: New or Load opens a board, Legal lists the cells an
 * action offers, Act plays one, and Json or Ascii prints the result. Most cases compare prints
 * taken before and after a call, so fixed seeds matter throughout. A refusal is judged by a false
 * return, by a phrase in the error text and often by an unchanged print. Several cases keep a
 * session in its own block, so that it is destroyed before the next one opens.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/GameController.h"
#include "sim/SimSession.h"
#include "world/PersistentDataJson.h"
#include "world/SaveStateManager.h"

namespace sh {
namespace {

NewBoardOptions Normal(uint64_t seed) {
  NewBoardOptions o;
  o.mode = "normal";
  o.engineSeed = seed;
  return o;
}

// Rebuilt from the live controller at each call, so two texts differ once the saved part of the
// board does. It leaves out the "sim" part that Json prints beside the board.
std::string StateText(SimSession& s) {
  return ToJson(SaveStateManager::BuildGameState(s.game().gc()));
}

TEST(SimSession, ATapTheActionDoesNotOfferIsRefusedAndChangesNothing) {
  SimSession s;
  std::string error;
  ASSERT_TRUE(s.New(Normal(3), error)) << error;
  const std::string before = StateText(s);
  std::vector<std::pair<int, int>> leaps = s.Legal(SimAction::leap);
  // With no leap on offer every cell would be refused, and the checks below would prove nothing
  // about this one.
  ASSERT_FALSE(leaps.empty());
  // A cell no leap reaches: the hero's own.
  Unit* hero = s.game().gc().player;
  EXPECT_FALSE(s.Act(SimAction::leap, hero->x, hero->y, false, error));
  EXPECT_NE(error.find("does not offer"), std::string::npos) << error;
  // These coordinates name no cell of the grid at all, while the hero's own is a real cell that is
  // merely not offered.
  EXPECT_FALSE(s.Act(SimAction::leap, 42, -1, false, error));
  EXPECT_EQ(StateText(s), before);
  // A refused leap must not stay selected either, or the next action would start from a half-made
  // choice.
  EXPECT_EQ(s.game().gc().activeAction, GameController::ActiveAction::idle);
  EXPECT_TRUE(s.game().IsHeroTurn());
}

TEST(SimSession, ALegalLeapPlaysTheEnemyTurnAndReturnsToTheHero) {
  SimSession s;
  std::string error;
  ASSERT_TRUE(s.New(Normal(3), error)) << error;
  // The pair is copied out of the list, so x and y still hold the chosen cell after Act has
  // changed the board.
  auto [x, y] = s.Legal(SimAction::leap).front();
  ASSERT_TRUE(s.Act(SimAction::leap, x, y, false, error)) << error;
  Unit* hero = s.game().gc().player;
  EXPECT_EQ(hero->x, x);
  EXPECT_EQ(hero->y, y);
  // The enemies may kill the hero in their turn, so an ended run is as good an outcome as a
  // returned turn.
  EXPECT_TRUE(s.game().IsHeroTurn() || s.RunOver());
  auto doc = nlohmann::json::parse(s.Json());
  bool enemyTurn = false;
  for (const auto& e : doc["sim"]["events"])
    enemyTurn = enemyTurn || (e["kind"] == "turn" && e["value"] == 0);
  EXPECT_TRUE(enemyTurn) << "the events since the action include the enemies' turn";
}

TEST(SimSession, SameSeedAndActionsGiveTheSameOutput) {
  std::string outputs[2];
  for (std::string& out : outputs) {
    SimSession s;
    std::string error;
    ASSERT_TRUE(s.New(Normal(11), error)) << error;
    // At most three leaps are played. A run that ends early or offers no leap stops sooner, and
    // the second pass must then stop at the same point for the prints to match.
    for (int turn = 0; turn < 3 && !s.RunOver(); ++turn) {
      auto cells = s.Legal(SimAction::leap);
      if (cells.empty()) break;
      ASSERT_TRUE(s.Act(SimAction::leap, cells.back().first, cells.back().second, false, error))
          << error;
    }
    out = s.Json();
  }
  EXPECT_EQ(outputs[0], outputs[1]);
}

TEST(SimSession, LoadingASavedBoardPrintsTheSameRecord) {
  std::string saved;
  {
    SimSession s;
    std::string error;
    ASSERT_TRUE(s.New(Normal(5), error)) << error;
    saved = StateText(s);
  }
  SimSession loaded;
  std::string error;
  ASSERT_TRUE(loaded.Load(saved, "normal", 5, error)) << error;
  EXPECT_EQ(StateText(loaded), saved);

  SimSession bad;
  // This text is valid JSON, but gameData is a number where an object belongs, so parsing alone
  // does not catch it.
  EXPECT_FALSE(bad.Load("{\"gameData\":7}", "normal", 1, error));
  // The same text loaded under "normal" above, so the mode is what gets it refused.
  EXPECT_FALSE(bad.Load(saved, "daily", 1, error)) << "the daily keeps no saved boards";
}

TEST(SimSession, ItsOwnPrintLoadsAsWellAsTheBareSavedBoard) {
  std::string printed;
  std::string bare;
  {
    SimSession s;
    std::string error;
    ASSERT_TRUE(s.New({.mode = "expert", .engineSeed = 5}, error)) << error;
    printed = s.Json();  // {"gameState": ..., "sim": ...}
    bare = StateText(s);
  }
  nlohmann::json asObject = nlohmann::json::parse(printed);
  asObject["gameState"] = bare;  // the board as a JSON string also names it
  // Three forms of one board go in: the full print with the board as an object, the bare board,
  // and the full print with the board as an escaped string. Each must give back the bare text.
  for (const std::string& text : {printed, bare, asObject.dump()}) {
    SimSession loaded;
    std::string error;
    ASSERT_TRUE(loaded.Load(text, "expert", 5, error)) << error << "\n" << text.substr(0, 80);
    EXPECT_EQ(StateText(loaded), bare);
  }
  nlohmann::json over = nlohmann::json::parse(printed);
  over["gameState"] = nullptr;  // printed after the run ended
  std::string error;
  // The check is static, so a saved text can be judged without opening a session or touching a
  // board.
  EXPECT_FALSE(SimSession::CheckSavedBoard(over.dump(), "expert", error));
  EXPECT_NE(error.find("\"gameState\" is null"), std::string::npos) << error;
}

TEST(SimSession, ExpertDepthIsPrintedAsTheWindowCountsItWithTheRawDepthInTheJson) {
  SimSession s;
  std::string error;
  ASSERT_TRUE(s.New({.mode = "expert", .engineSeed = 5}, error)) << error;
  EXPECT_NE(s.Ascii().find("depth 1/10"), std::string::npos) << s.Ascii().substr(0, 60);
  nlohmann::json run = nlohmann::json::parse(s.Json())["sim"]["run"];
  // Expert starts at raw depth 7 and shows it as 1, so the shown number is the raw one less 6.
  EXPECT_EQ(run["depth"], 7);
  EXPECT_EQ(run["depthShown"], "1/10");
  // The same session is reused, so this also replaces the expert board with a normal one.
  ASSERT_TRUE(s.New(Normal(5), error)) << error;
  EXPECT_EQ(nlohmann::json::parse(s.Json())["sim"]["run"]["depthShown"], "1/10");
}

TEST(SimSession, ACorruptRetryRecordRefusesTheRetryAndKeepsTheBoard) {
  std::string error;
  nlohmann::json printed;
  {
    SimSession s;
    ASSERT_TRUE(s.New(Normal(5), error)) << error;
    printed = nlohmann::json::parse(s.Json());
  }
  // The record is a string inside the print and breaks off after "depth". The outer JSON stays
  // valid, so Load succeeds and the damage only shows when Retry reads the record.
  printed["gameState"]["gameData"]["retryJson"] = "{\"gameData\": {\"depth\": ";
  SimSession s;
  ASSERT_TRUE(s.Load(printed.dump(), "normal", 5, error)) << error;
  GameController& gc = s.game().gc();
  gc.StartCoroutine(gc.CoKillUnit(gc.player, Unit::DeathType::melee));
  s.game().engine().RunFrames(5);
  ASSERT_TRUE(gc.player->isDead);
  // Taken after the death, so any later difference can only come from Retry.
  const std::string before = s.Json();
  EXPECT_FALSE(s.Retry(error));
  EXPECT_NE(error.find("retry record is corrupt"), std::string::npos) << error;
  EXPECT_EQ(s.Json(), before) << "no new run started behind the error";
  EXPECT_FALSE(gc.hasRetried);
}

TEST(SimSession, OpeningAnotherBoardReplacesTheOneBefore) {
  std::string saved;
  std::string expected;
  std::string error;
  {
    SimSession once;
    ASSERT_TRUE(once.New(Normal(9), error)) << error;
    // Saved before the leap, so the loaded board below starts where this one did and can be
    // offered the same move.
    saved = StateText(once);
    auto cells = once.Legal(SimAction::leap);
    ASSERT_FALSE(cells.empty());
    ASSERT_TRUE(once.Act(SimAction::leap, cells[0].first, cells[0].second, false, error));
    expected = once.Json();
  }
  // New then New, and New then Load: the second board plays as if it were the only one.
  for (bool load : {false, true}) {
    SimSession twice;
    ASSERT_TRUE(twice.New(Normal(4), error)) << error;
    ASSERT_TRUE(load ? twice.Load(saved, "normal", 9, error) : twice.New(Normal(9), error))
        << error;
    // One frame runs before the count, so the first board's scene has to be gone by then, not at
    // the moment New or Load returns.
    twice.game().engine().Step();
    int boards = 0;
    for (const auto& child : twice.game().engine().sceneRoot->Children())
      boards += child->name == "GameScene" ? 1 : 0;
    EXPECT_EQ(boards, 1);
    auto cells = twice.Legal(SimAction::leap);
    ASSERT_FALSE(cells.empty());
    ASSERT_TRUE(twice.Act(SimAction::leap, cells[0].first, cells[0].second, false, error));
    // Only the New path is held to the same print; after Load the leap just has to be accepted.
    // The run behind the expected text had no extra frame, so a match also shows that the wait
    // changed nothing.
    if (!load) {
      EXPECT_EQ(twice.Json(), expected);
    }
  }
}

TEST(SimSession, BadNewBoardOptionsAreRefusedWithTheReason) {
  struct Case {
    NewBoardOptions options;
    const char* reason;
  };
  // Fields not named keep their defaults, so each row carries one bad choice. The reason is a
  // piece of the expected error, usually the option at fault.
  const Case cases[] = {
      {{.mode = "chess"}, "unknown mode"},
      {{.mode = "daily"}, "--date"},
      {{.mode = "daily", .date = "2026-02-30"}, "--date"},
      {{.mode = "daily", .date = "2026-12-1x"}, "--date"},
      {{.mode = "daily", .date = "2026-12-18 10:00:00"}, "--date"},
      {{.mode = "odysee", .day = 0}, "--day"},
      {{.mode = "normal", .depth = 11}, "--depth"},
      {{.mode = "expert", .depth = 6}, "--depth"},
      {{.mode = "odysee", .depth = 2}, "--depth"},
  };
  for (const Case& c : cases) {
    SimSession s;
    std::string error;
    EXPECT_FALSE(s.New(c.options, error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  SimSession daily;
  std::string error;
  // Month and day need no leading zero, unlike the malformed dates above, which are refused.
  EXPECT_TRUE(daily.New({.mode = "daily", .date = "2026-2-3"}, error)) << error;
}

TEST(SimSession, OnlyAnEndedOdysseeDayGoesOnToAnother) {
  // The refusals differ in cause: a normal run has no next day, and a day 3 that was only just
  // opened has not ended.
  const struct {
    NewBoardOptions options;
    const char* reason;
  } cases[] = {
      {{.mode = "normal"}, "only an odyssee"},
      {{.mode = "odysee", .day = 3}, "still being played"},
  };
  for (const auto& c : cases) {
    SimSession s;
    std::string error;
    ASSERT_TRUE(s.New(c.options, error)) << error;
    const std::string before = s.Json();
    EXPECT_FALSE(s.NextOdysseeDay(5, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(s.Json(), before) << "a refused request changes nothing";
  }
}

}  // namespace
}  // namespace sh
