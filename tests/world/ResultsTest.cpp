/*
 * Covers what follows the end of a run: the number it is ranked by, the local highscore table, the
 * result menu and the retry offer. Result, depth and kill chain become one combined score,
 * InsertScore ranks it, and the menu keeps the table in the preferences under the mode's key. The
 * menu tests set up the ended run on a GameController, open the menu through DisplayResultMenu and
 * then read its texts and buttons and what was stored. Achievements, waiting scores and the review
 * count live in process-wide instances and so outlast a single board.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "services/AppReview.h"
#include "services/GameServiceManager.h"
#include "support/ManualBoard.h"
#include "support/PanelInk.h"
#include "world/HighscoreTable.h"
#include "world/PersistentDataJson.h"
#include "world/PersistentDataManager.h"
#include "world/ResultItemController.h"
#include "world/ResultMenuController.h"
#include "world/Score.h"

namespace sh {
namespace {

using test::ManualBoard;
using Death = Unit::DeathType;
using Achievement = Unlocks::AchievementName;

// The score reads as the digits of result, depth and chain side by side, with the chain padded to
// at least three digits: 2, 10 and 005 give 210005. A chain of 1000 takes a fourth digit, so 2, 1,
// 1000 gives 211000.
TEST(ResultsScore, CombinedScoreDigits) {
  struct Case {
    int result, depth, chain, combined;
  };
  const Case cases[] = {{2, 10, 5, 210005}, {1, 3, 12, 13012},    {2, 10, 123, 210123},
                        {1, 10, 0, 110000}, {2, 1, 1000, 211000}, {1, 9, 999, 19999},
                        {2, 4, 42, 24042},  {1, 1, 7, 11007}};
  for (const Case& c : cases)
    EXPECT_EQ(GetCombinedScore(c.result, c.depth, c.chain), c.combined)
        << c.result << "," << c.depth << "," << c.chain;
}

// Side by side the digits would read 2102000000000, beyond the 2147483647 that a 32-bit int can
// hold.
TEST(ResultsScore, CombinedScoreTooLargeForARecordIsClampedAndLogged) {
  LogCapture log;
  EXPECT_EQ(GetCombinedScore(2, 10, 2000000000), 2147483647);
  EXPECT_TRUE(log.Contains("does not fit"));
}

// The cause of death does not enter the combined score, so tests that compare only numbers leave
// it at the default.
Score RunScore(bool win, int depth, int chain, Death death = Death::lava) {
  return MakeScore(win, depth, chain, death);
}

// Gives the scores in rank order. A table that has no list yet counts as empty.
std::vector<int> Combined(const Highscores& table) {
  std::vector<int> out;
  for (const Score& s : table.scores.value_or(std::vector<Score>{})) out.push_back(s.combinedScore);
  return out;
}

TEST(ResultsTable, FirstEntryCreatesTheTable) {
  Highscores table;
  // A loss is stored as result 1 and a win as 2, so the outcome is the leading digit.
  InsertScore(table, RunScore(false, 3, 12, Death::spike));
  ASSERT_TRUE(table.scores);
  ASSERT_EQ(table.scores->size(), 1u);
  const Score& s = table.scores->front();
  EXPECT_EQ(s.result, 1);
  EXPECT_EQ(s.combinedScore, 13012);
  EXPECT_EQ(s.deathtype, "spike");
  EXPECT_FALSE(s.playername) << "local tables carry no player name";
  EXPECT_EQ(ToJson(table), R"({"scores":[{"result":1,"depth":3,"score":12,"combinedScore":13012,)"
                           R"("deathtype":"spike","playername":null}]})");
}

TEST(ResultsTable, EleventhRunDropsAndTheTableStaysAtTen) {
  Highscores table;
  // Ten wins score 210010 to 210019 and arrive worst first, so the table has to rank them; the
  // loss after them scores 11000 and finds no place.
  for (int chain = 10; chain < 20; ++chain) InsertScore(table, RunScore(true, 10, chain));
  InsertScore(table, RunScore(false, 1, 0));
  ASSERT_EQ(table.scores->size(), 10u);
  EXPECT_EQ(table.scores->front().combinedScore, 210019);
  EXPECT_EQ(table.scores->back().combinedScore, 210010) << "the worse run was dropped";

  InsertScore(table, RunScore(true, 10, 50));
  ASSERT_EQ(table.scores->size(), 10u);
  EXPECT_EQ(table.scores->front().combinedScore, 210050);
  EXPECT_EQ(table.scores->back().combinedScore, 210011) << "the old tenth fell out";
}

TEST(ResultsTable, EqualScoresKeepTheirOrderOfArrival) {
  Highscores table;
  // Depth 4 with chain 6 scores 14006 three times, and the lava run scores 12001. The causes of
  // death only tell the equal runs apart: a later equal score goes below the earlier ones, but
  // above a lower score that arrived before it.
  InsertScore(table, RunScore(false, 4, 6, Death::melee));
  InsertScore(table, RunScore(false, 2, 1, Death::lava));
  InsertScore(table, RunScore(false, 4, 6, Death::bomb));
  InsertScore(table, RunScore(false, 4, 6, Death::ranged));
  const std::vector<Score>& s = *table.scores;
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].deathtype, "melee");
  EXPECT_EQ(s[1].deathtype, "bomb");
  EXPECT_EQ(s[2].deathtype, "ranged");
  EXPECT_EQ(s[3].deathtype, "lava");
}

TEST(ResultsTable, DeepLossRanksAboveShallowLossesAndBelowAnyWin) {
  Highscores table;
  // Depth 10 has one digit more than depth 9, so a loss there without any chain (110000) beats a
  // loss at depth 9 with chain 999 (19999).
  InsertScore(table, RunScore(false, 9, 999));
  InsertScore(table, RunScore(true, 10, 0));
  InsertScore(table, RunScore(false, 10, 0));
  EXPECT_EQ(Combined(table), (std::vector<int>{210000, 110000, 19999}));
}

// A finished run as the board hands it to the result screen.
struct EndedRun {
  // DisplayResultMenu is given only the win flag; depth, chain and cause of death reach the menu
  // through the controller's fields, so they must be set before the call. The menu pointer is good
  // only while this object keeps its board.
  EndedRun(const std::string& mode, bool win, int depth, int chain, Death death = Death::melee)
      : board({}, mode) {
    board.PlaceHero(2, 2);
    GameController& gc = board.gc();
    gc.depth = depth;
    gc.maxChainedKill = chain;
    gc.playerDeathType = death;
    gc.DisplayResultMenu(win);
    menu = gc.gameAnchor->Find("ResultMenu")->GetComponent<ResultMenuController>();
  }
  Preferences& prefs() { return board.engine().prefs; }
  ManualBoard board;
  ResultMenuController* menu = nullptr;
};

TEST(ResultsMenu, ShowsTheRunAndItsModesTable) {
  EndedRun first("normal", false, 3, 12, Death::spike);
  Preferences& prefs = first.prefs();
  ResultMenuController* menu = first.menu;
  EXPECT_EQ(menu->resultHeaderText->text, "result.lose");
  EXPECT_EQ(menu->resultText->text, "result.desc.lose.spike");
  EXPECT_THAT(test::LightTextOnLightPanels(*menu->node()), testing::IsEmpty());
  EXPECT_EQ(menu->resultItem->scoreText->text, "12");
  EXPECT_EQ(menu->resultItem->depthText->text, "3");
  EXPECT_EQ(menu->combinedText->text, "result.combined")
      << "keys stand for their texts here; the number is filled into the text's {0}";
  EXPECT_FALSE(menu->resultItem->rankText->enabled);
  ASSERT_EQ(menu->rows.size(), 1u);
  EXPECT_EQ(menu->rows[0]->rankText->text, "1.");
  EXPECT_EQ(menu->rows[0]->playerText->text, "result.desc.lose.spike");
  EXPECT_EQ(GameServiceManager::Instance().PendingScore("scoreNormal"), 13012)
      << "signed out, the score waits in the record";
  EXPECT_EQ(Combined(LoadHighscores(prefs, "normal")), (std::vector<int>{13012}));
  EXPECT_FALSE(prefs.HasKey("highscoresexpert")) << "each mode keeps its own table";

  // The same preference store sees the next result of the mode.
  Highscores stored = LoadHighscores(prefs, "normal");
  // A win worth 210004 is added to the stored table without the menu's knowledge. Setup has to
  // read the table afresh and add its own loss of 15002, which gives the order 210004, 15002,
  // 13012.
  InsertScore(stored, RunScore(true, 10, 4));
  StoreHighscores(prefs, "normal", stored);
  ResultMenuController* again = first.menu;
  again->GC->depth = 5;
  again->GC->maxChainedKill = 2;
  again->Setup(false, 5, 2, Death::lava);
  ASSERT_EQ(again->rows.size(), 3u) << "old rows are replaced, not added to";
  EXPECT_EQ(again->rows[0]->playerText->text, "result.item.win.normal");
  EXPECT_EQ(again->rows[1]->depthText->text, "5");
  EXPECT_EQ(again->rows[2]->rankText->text, "3.");
}

TEST(ResultsMenu, CorruptStoredTableStartsAnEmptyOneAndKeepsTheText) {
  // Bad text is given up as a whole. The samples are no JSON, a wrong type for the list or a
  // number, a score above the 32-bit limit, 2000 nested brackets, and a well-formed entry with a
  // 10 MB string.
  const std::string hostile[] = {
      "not json at all",
      R"({"scores":"many"})",
      R"({"scores":[{"result":"two"}]})",
      R"({"scores":[{"result":2,"depth":10,"score":1,"combinedScore":99999999999,)"
      R"("deathtype":null,"playername":null}]})",
      std::string(2000, '[') + std::string(2000, ']'),
      R"({"scores":[{"result":2,"depth":1,"score":1,"combinedScore":1,"deathtype":")" +
          std::string(10 * 1024 * 1024, 'x') + R"(","playername":null}]})",
  };
  for (const std::string& text : hostile) {
    ManualBoard board({}, "normal");
    board.PlaceHero(2, 2);
    Preferences& prefs = board.engine().prefs;
    // Planted before the menu opens, because showing the result is what reads and rewrites the
    // table.
    prefs.SetString("highscoresnormal", text);
    LogCapture log;
    board.gc().depth = 2;
    board.gc().maxChainedKill = 3;
    board.gc().DisplayResultMenu(false);
    EXPECT_TRUE(log.Contains("Highscore table \"highscoresnormal\" is unreadable"))
        << text.substr(0, 40);
    // Only this run is left: loss, depth 2 and chain 3 give 12003. The usual key now holds the new
    // table, so the old text needs a key of its own.
    EXPECT_EQ(Combined(LoadHighscores(prefs, "normal")), (std::vector<int>{12003}));
    EXPECT_EQ(prefs.GetString("highscoresnormal.corrupt"), text) << "the bad text is not lost";
  }
}

TEST(ResultsMenu, WinCompletesTheModesAchievement) {
  struct Case {
    const char* mode;
    bool win;
    std::vector<std::string> achievements;
  };
  const Case cases[] = {{"normal", true, {"completeNormal"}},
                        {"expert", true, {"completeExpert"}},
                        {"daily", true, {"completeDaily"}},
                        {"normal", false, {}},
                        {"daily", false, {}}};
  for (const Case& c : cases) {
    // Without the reset, the expert case would still list completeNormal from the case before it.
    PersistentDataManager::Instance().Reset();
    EndedRun run(c.mode, c.win, 10, 4);
    EXPECT_EQ(PersistentDataManager::Instance().CompletedAchievements(), c.achievements)
        << c.mode << " " << c.win;
    EXPECT_EQ(run.menu->resultHeaderText->text, c.win ? "result.win" : "result.lose");
  }
}

TEST(ResultsMenu, DailyKeepsNoLocalTableAndHidesRetry) {
  EndedRun run("daily", true, 10, 8);
  Preferences& prefs = run.prefs();
  EXPECT_FALSE(prefs.HasKey("highscoresdaily"));
  EXPECT_TRUE(run.menu->rows.empty());
  EXPECT_FALSE(run.menu->retryButton.node->active());
  // With retry hidden, the share button moves to x 0; the normal run below shows that it otherwise
  // stands to one side.
  EXPECT_EQ(run.menu->shareButton.node->localPosition.x, 0.0f);
  EXPECT_EQ(run.menu->resultText->text, "result.desc.win.daily");

  EndedRun normal("normal", true, 10, 8);
  EXPECT_TRUE(normal.menu->retryButton.node->active());
  EXPECT_NE(normal.menu->shareButton.node->localPosition.x, 0.0f);
}

TEST(ResultsMenu, SlidesInWithResultMusicAndRetryStartsANewRun) {
  EndedRun run("normal", false, 4, 2);
  Engine& engine = run.board.engine();
  auto& audio = static_cast<HeadlessAudio&>(engine.audio());
  EXPECT_TRUE(audio.IsPlaying("resultMusic"));
  EXPECT_FALSE(audio.IsPlaying("gameMusic"));
  // Enough frames for the slide and the fade to end, so the values below are resting ones.
  engine.RunFrames(120);
  Node* panel = run.menu->node();
  EXPECT_FLOAT_EQ(panel->localPosition.y, -710.0f);
  EXPECT_NEAR(run.menu->overlay->color.a, 0.5f, 1e-3f);
  EXPECT_TRUE(run.menu->retryButton.collider->enabled);

  GameController& gc = run.board.gc();
  // Leftovers of an earlier retry, planted so that the checks after the tap can show them being
  // cleared.
  gc.hasRetried = true;
  gc.retryJson = "something";
  // The handler is called directly, not through a hit on the collider, so the second call does get
  // through and the handler itself has to ignore it.
  run.menu->retryButton.collider->onTap();
  run.menu->retryButton.collider->onTap();  // a second tap does nothing more
  EXPECT_FALSE(gc.hasRetried);
  EXPECT_EQ(gc.retryJson, "empty");
  EXPECT_TRUE(audio.IsPlaying("gameMusic"));
  EXPECT_EQ(engine.prefs.GetString("gameState"), "empty");
  // The new run starts at once while the panel is still leaving: it is in use after 30 frames and
  // back in the pool after 50.
  engine.RunFrames(30);
  EXPECT_TRUE(engine.pool.IsSpawned(panel)) << "still sliding away";
  engine.RunFrames(20);
  EXPECT_FALSE(engine.pool.IsSpawned(panel));
  EXPECT_EQ(gc.depth, 1) << "a new normal run";
}

TEST(ResultsMenu, ReviewPromptOnlyOnTheFifteenthThirtiethAndSixtiethScreen) {
  // CheckAppRated takes no engine, yet its counter turns up in this one's preferences, so an
  // engine has to exist before the first call.
  Engine engine;
  AppReview::Instance().ResetCount();
  std::vector<int> askedOn;
  for (int screen = 1; screen <= 70; ++screen) {
    int before = AppReview::Instance().RequestCount();
    ResultMenuController::CheckAppRated();
    if (AppReview::Instance().RequestCount() != before) askedOn.push_back(screen);
  }
  EXPECT_EQ(askedOn, (std::vector<int>{15, 30, 60}));
  EXPECT_EQ(engine.prefs.GetInt("rateCounter"), 70);
}

TEST(ResultsRetryOffer, DecliningShowsTheLossResult) {
  ManualBoard board({}, "normal");
  board.PlaceHero(2, 2);
  GameController& gc = board.gc();
  gc.depth = 6;
  gc.maxChainedKill = 3;
  gc.playerDeathType = Death::bomb;
  Node* panel = board.engine().pool.Spawn("RetryMenu", gc.gameAnchor);
  auto* offer = panel->AddComponent<RetryMenuController>();
  // The offer is put together by hand here, so it must be given its game before Display runs.
  offer->GC = &gc;
  offer->Display();
  EXPECT_EQ(offer->headerText->text, "retry.header");
  EXPECT_THAT(test::LightTextOnLightPanels(*panel), testing::IsEmpty());
  EXPECT_EQ(offer->descText->text, "retry.desc.unlock");
  EXPECT_EQ(offer->retryButton.text->text, "button.retry");
  EXPECT_EQ(offer->countdownText->node()->localScale.x, 0.0f);
  EXPECT_TRUE(offer->retryButton.collider->enabled) << "the offer's own buttons stay usable";

  // Declining leads to the loss screen, with the cause of death taken from the controller. The
  // offer's retry button goes dead at once, while its panel still needs some frames to leave.
  offer->noButton.collider->onTap();
  Node* result = gc.gameAnchor->Find("ResultMenu");
  ASSERT_NE(result, nullptr);
  auto* menu = result->GetComponent<ResultMenuController>();
  EXPECT_FALSE(menu->won);
  EXPECT_EQ(menu->resultText->text, "result.desc.lose.bomb");
  EXPECT_FALSE(offer->retryButton.collider->enabled);
  board.engine().RunFrames(60);
  EXPECT_FALSE(board.engine().pool.IsSpawned(panel)) << "the offer slid away";
}

}  // namespace
}  // namespace sh
